#pragma once

#include <QStringList>
#include <QWidget>

class FileListBox;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Ad Files": the ad group builder. The right part edits one ad group in a
// grid (entry r is table row r - 1; the headings are the table's own); the
// left column is the library of designed ads.
class frmMakeScript : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* WindowName = "frmMakeScript";
    frmMakeScript();
    ~frmMakeScript() override;

    void Form_Load();

    // Left: the ad library.
    FileListBox* File1;
    QPushButton *Command1, *Command3, *Command2, *Command9; // Open, Delete, Make New, Replicate
    // Middle.
    QPushButton *cmdAdd, *cmdIns, *cmdRemove, *cmdCopy, *cmdPaste;
    QWidget* UpDown1; // the "Move" arrows below
    QToolButton *UpDown1Up, *UpDown1Down;
    // Right.
    QLabel* Label5; // the group file name
    QPushButton* Command4; // Validate Ads
    QTableWidget* FlexGrid1;
    QFrame* picAdvDetails;
    QLineEdit *txtAdvName, *txtAmtBilled, *txtAmtRecd, *txtRemark;
    QCheckBox* chkDisable;
    QPushButton* Command5;
    QFrame* picTimeDetails;
    QDateEdit *DTPicker1, *DTPicker2;
    QLineEdit* Text1; // play time
    QPushButton* Command6;
    QPushButton *cmdSave, *Command7, *cmdExit; // Save, Export, Exit
    // Hidden.
    QLabel* lblSeqFile; // the group name without ".sc"
    QLabel* lblChanged; // "1" while the group has unsaved edits
    QLabel* Label15; // the ad file clicked last
    QCheckBox* Check1; // Auto Refresh Scrolls
    QTableWidget* GridCopy; // Copy and Paste's clipboard

    qint16 SelectedRow = 0;
    qint16 SelStartRow = 0;
    qint16 SelEndRow = 0;
    QString ExportFileName;

    static const QStringList& headings();

    // The group in the grid.
    int entryCount() const;
    QList<QStringList> entries() const; // the ten cells of every entry row
    // Replaces the grid's entries (a group read from its file): red serials
    // for `notDue` rows; the group is not marked changed.
    void setEntries(const QList<QStringList>& rows, const QList<bool>& notDue);
    void clearEntries();

    void UpdateSerialNos();
    // Writes RefreshScrolls and the group file; false (the group stays
    // marked changed) when the file could not be written.
    bool SaveSeq();

    void File1_Click();
    void FlexGrid1_Click();
    void FlexGrid1_KeyDown(int key);
    void cmdAdd_Click();
    void cmdIns_Click();
    void cmdRemove_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void Command5_Click(); // advertiser panel OK
    void Command6_Click(); // date and time panel OK
    void cmdSave_Click();
    void cmdExit_Click();
    void Command7_Click(); // Export
    void GoaheadED(const QString& name);
    void GA5(qint32 answer);
    void Command4_Click(); // Validate Ads

    // The ad library.
    void Command1_Click(); // Open Ad File
    void File1_DblClick();
    void Command2_Click(); // Make New Ad File
    void Command3_Click();
    void Command9_Click();
    void GetVarsFromTad();
    void SetScrollPositionVars(const QString& layout);
    // The new-ad step: true when the name was taken (refused).
    bool GoaheadNF(const QString& textFileName, const QString& name);
    void GoaheadDA(const QString& name);
    void GA4();

    // The yes/no and input replies of this window.
    static void registerReplies();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Flash movies and FLC animations: listed, never opened in the ad builder.
    static bool isMovieOrAnimation(const QString& name);
    void buildLibraryColumn(QWidget* column);
    void buildMiddle(QWidget* column);
    void buildPanels(QWidget* area);
    void markChanged();
    // Entry row `row` (1..n) with `cells` in columns 0-9, light green.
    void insertEntry(int row, const QStringList& cells);
    void fillEntry(int row, const QStringList& cells);
    void removeEntry(int row);
    void swapEntries(int a, int b);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    int currentRow() const; // 1..n, 0 without a current entry
    void refreshAdList();
    void showAdvertiserPanel(bool show);
    void showTimePanel(bool show);
    void move(int step);
    // The ad file the Delete question or the Replicate name box was asked
    // about: the answer acts on it, whatever is clicked meanwhile.
    QString m_libraryAsked;
};
