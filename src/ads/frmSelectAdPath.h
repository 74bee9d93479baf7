#pragma once

#include <QWidget>

class AnimatedGif;
class FileListBox;
class FlashMovie;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TemplateEditorPanel;
class frmMakeAds;

// "Select Graphic File": a picture, animated GIF or Flash movie of the
// images folder for one graphic of the ad in the builder, with its seconds.
// Add mode (a placement box was clicked) appends a row to the builder's
// graphics list; edit mode (a row was double-clicked) rewrites that row.
// The request comes in the Picker* values of AdRequests.h. A clicked Flash
// movie opens its text template in the right-hand panel.
class frmSelectAdPath : public QWidget {
    Q_OBJECT
public:
    frmSelectAdPath();
    void Form_Load();

    FileListBox* File1;
    QLabel* Label5; // the images folder
    QPushButton* Command5; // "Open"
    QLineEdit* Text1; // seconds
    QLabel* Image1; // BMP and JPG preview
    AnimatedGif* AniGIF1; // GIF preview
    FlashMovie* ShockwaveFlash1; // Flash preview, shared with the template editor
    QWidget* Picture2; // the effect panel, never shown
    QListWidget* List1; // effects "1".."127"
    QPushButton* CmdOK; // "&OK", edit mode
    QPushButton* CmdAdd; // "&Add", add mode
    QPushButton* cmdcancel; // "E&xit"
    TemplateEditorPanel* Picture4;

    void File1_Click();
    void Command5_Click();
    void cmdAdd_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    frmMakeAds* builder() const;
    QString imagePath(const QString& file) const;
    void showOnly(QWidget* preview);
    QString seconds() const;
};
