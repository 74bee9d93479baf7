#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The small editor of the breaking-news and captions lists, with the caption
// strip of nine buttons and a caption typed directly, both for the air. The
// caption holds the path Save writes; the news settings window's openers
// fill it.
class frmEditNotepad : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmEditNotepad";
    frmEditNotepad();

    void Form_Load();
    void Command1_Click(); // Save
    void Command2_Click(); // Exit
    void Command3_Click(); // Show the direct caption
    // A press on the strip, `x` in twips from its left edge.
    void Picture13_MouseDown(int x);

    // True while the text is the captions list (its save keeps the rows after the tenth).
    bool editingCaptions = false;

    QPlainTextEdit* Text1;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *Command1, *Command2, *Command3;
    QLabel* Picture13;
    QLineEdit *txtDirectName, *txtDirectDes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};
