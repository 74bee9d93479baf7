#pragma once

#include <QWidget>
#include <functional>

class FileListBox;
class QLabel;
class QPushButton;

// "Open Ad Group": the chooser that makes, opens or deletes an ad group and
// hands it to the group builder.
class frmScriptsForEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* WindowName = "frmScriptsForEdit";
    frmScriptsForEdit();
    ~frmScriptsForEdit() override;

    void Form_Load();

    QPushButton* Command2; // Make New Group
    QLabel* Label3;
    QPushButton* Command1; // Open Existing Group
    QPushButton* Command8; // Delete Existing Group
    FileListBox* File1;
    QLabel* Label4; // the selected group file
    QPushButton* Command9; // Open Painter
    QPushButton* Command3; // Exit

    void Form_Activate();
    void File1_Click();
    void Command2_Click();
    void GoAheadGN(const QString& name);
    void Command1_Click();
    void GetVarsFromSeq();
    void Command8_Click();
    void GA2(qint32 answer);
    void Command9_Click();
    void Command3_Click();
    // Yes to dropping the builder's unsaved edits: the waiting step goes on.
    void GANG();

    static void registerReplies();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Runs `step` at once, or after the operator agrees to drop the open
    // builder's unsaved edits.
    void whenBuilderFree(std::function<void()> step);
    std::function<void()> m_waiting;
    // The group the Delete question names: Yes removes it, whatever is clicked meanwhile.
    QString m_deleteAsked;
};
