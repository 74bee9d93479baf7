#pragma once

#include "SharedDialog.h"

class FolderList;
class QComboBox;
class QPushButton;

// The folder picker of the folder editors. The asker sets MyMode and shows
// the picker; OK leaves the folder in SelectedFolderPath (SharedFields.h)
// and runs the folder reply of mode "EXT" for "EXT", of "NOR" for any other.
class frmSelectAdPath2 : public SharedDialog, public SingleInstance<frmSelectAdPath2> {
    Q_OBJECT
public:
    // Shows the picker (creating it at the data folder) and brings it to the front.
    static void Show();

    // "NOR" or "EXT"; kept from one use to the next.
    static QString MyMode;

    QComboBox* Drive1;
    FolderList* Dir1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void Drive1_Change();
    void cmdOK_Click();

private:
    friend class SingleInstance<frmSelectAdPath2>;
    frmSelectAdPath2();
};
