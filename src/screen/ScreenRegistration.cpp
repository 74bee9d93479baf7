#include "ScreenRegistration.h"

#include "frmChannelLogos.h"
#include "frmPositioning2007.h"

void registerScreenAtStartUp()
{
    frmChannelLogos::registerAtStartUp();
    frmPositioning2007::registerAtStartUp();
}
