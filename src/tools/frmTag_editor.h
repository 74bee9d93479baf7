#pragma once

#include "prefs/ModelessDialog.h"

class QLineEdit;
class QPushButton;

// "Video Data": shows and edits the ID3 version 1 tag of the media file
// named by Session.TagEditorFile. The genre is not shown and is kept.
class frmTag_editor : public ModelessDialog {
    Q_OBJECT
public:
    frmTag_editor();
    void Form_Load();

    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QLineEdit* Text8;
    QPushButton* Command2;
    QPushButton* close; // "E&xit"

    void ShowTag();
    void Command2_Click();

private:
    quint8 m_genre = 0;
};
