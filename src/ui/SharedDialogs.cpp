/*
 * Gives the dialogs' static entry points to MessageSink and DialogHost as handlers, so requests
 * raised elsewhere reach these windows without naming their classes.
 */
#include "SharedDialogs.h"

#include "frmBrowse.h"
#include "frmInputBox.h"
#include "frmMsgBox.h"
#include "frmUnloading.h"
#include "frmYesNo.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"

void installSharedDialogs()
{
    MessageSink::setHandler(&frmMsgBox::ShowMessage);
    DialogHost::setYesNoHandler(&frmYesNo::Ask);
    DialogHost::setInputHandler(&frmInputBox::Ask);
    DialogHost::setBrowseHandler(&frmBrowse::Browse);
    frmUnloading::registerAtStartUp();
}
