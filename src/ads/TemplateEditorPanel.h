#pragma once

#include <QWidget>

class FlashMovie;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct FlashTextTemplate;

// The Flash text template editor, the right-hand panel of the graphic
// picker: the 100 lines and the language of the clicked movie's template,
// handed to the picker's preview movie and saved on every Update.
class TemplateEditorPanel : public QWidget {
    Q_OBJECT
public:
    // `preview` is the picker's preview movie, which the editor shares.
    explicit TemplateEditorPanel(FlashMovie* preview, QWidget* parent = nullptr);

    // The line grid: row 0 the headings "No." and "Text", rows 1..100 the
    // line number and the line.
    QTableWidget* MSFlexGrid1;
    QLineEdit* Text2; // one line's edit box
    QComboBox* cmdLang; // the language box
    QLabel* lblFilename; // the template file name, "<movie name>.tpl"
    FlashMovie* ShockwaveFlash1;
    QPushButton* Command1; // "Update"
    QPushButton* cdmSave; // "Save", hidden: run by Update
    QPushButton* Command2; // "Replay"
    QPushButton* Command3; // "Pause"
    QPushButton* Command4; // "Play"
    int EditRow = 0; // the last clicked cell of the line grid
    int EditCol = 0;

    // Opens a movie of the images folder (a name without folder): its
    // template, or empty lines and "English" for a movie without one, goes
    // to the grid and the preview and is saved at once; the preview plays.
    void OpenMovie(const QString& movieFile);
    // Fills the grid and the language box from the template file (a name in
    // the templates folder); false, with nothing changed, when there is none.
    bool LoadTemplate(const QString& templateFileName);
    // The display font of the language box's text on the lines and Text2.
    void SetTemplateFont();

    void MSFlexGrid1_Click(int row, int col);
    void Command1_Click(); // Update
    // Writes the template file; a failed write keeps the old file and is shown.
    void cdmSave_Click();
    void Command2_Click(); // Replay
    void Command3_Click(); // Pause
    void Command4_Click(); // Play
    void cmdLang_Click(int position);

    QString lineText(int line) const;

private:
    void showTemplate(const FlashTextTemplate& tpl);
    void setLinesFont(const QFont& font);
    void handLinesToPreview();
};
