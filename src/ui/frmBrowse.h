#pragma once

#include "SharedDialog.h"

#include <functional>

class FolderList;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace DialogHost {
struct Request;
}

// The shared file browser: drive box, folder list, file list and, for
// code "11", a file name box. OK hands the chosen path to the reply of the
// request's code and remembers the folder for the next browse.
class frmBrowse : public SharedDialog, public SingleInstance<frmBrowse> {
    Q_OBJECT
public:
    // Sets caption, file pattern and code and shows the dialog; a request
    // made while it is open keeps its folder and selection.
    static void Browse(const DialogHost::Request& request);

    // Opens the animated-bar preview with a mode word and a picture file;
    // its window registers this when it is built.
    using BarPreviewOpener = std::function<void(const QString& mode, const QString& path)>;
    static void setBarPreviewOpener(BarPreviewOpener opener);

    // "USB", "floppy", "hdisk", "cd", "network", "RAM", "Unknown" or "NotExist".
    static QString DriveType(const QString& drive);

    QLabel* lblLookIn;
    QComboBox* Combo2;
    FolderList* Dir1;
    QListWidget* File1;
    QLabel* lblFileName;
    QLineEdit* Text2;
    QLineEdit* Text1; // the selected file path, hidden
    QLabel* lblCode;
    QPushButton* cmdOK;
    QPushButton* cmdExit;

    // The ";"-separated wildcards of the file list.
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    void Form_Activate();
    void Combo2_Click();
    void File1_Click();
    void cmdOK_Click();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleInstance<frmBrowse>;
    frmBrowse();
    void Dir1_Change();
    QString chosenFileName() const;
    void openFirstFolder();

    QString m_pattern = QStringLiteral("*.*");
};
