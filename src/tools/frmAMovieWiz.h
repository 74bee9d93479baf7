#pragma once

#include "core/PlaylistEntry.h"
#include "prefs/ModelessDialog.h"

#include <QList>
#include <QStringList>

class Cadmer;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// "Movie Wizard": makes the movie list playlists\movies\<subfolder>.ref from
// the media files of one subfolder of a category folder, in the order the
// operator arranges, each file measured on the wizard's own player. The old
// list is replaced only when the whole run succeeds.
class frmAMovieWiz : public ModelessDialog {
    Q_OBJECT
public:
    frmAMovieWiz();
    void Form_Load();

    QComboBox* Combo1;
    QLabel *Label2, *lblMultiCat, *lblPath, *Label1;
    QListWidget* List1; // subfolders
    QListWidget* List2; // their media files, in playlist order
    QPushButton *UpDown1Up, *UpDown1Down;
    QCheckBox *chkShowTitle, *chkShowComing;
    QPushButton *Command1, *cmdRemove, *cmdCreate, *cmdExit;
    Cadmer* Cadmer1;
    QLabel* lblStatus;
    QTimer* Timer1;
    QStringList ExtraPaths; // element i - 1 is extra folder i
    QString PickedFile;
    int SubDirIndex = -1;

    void ListSubDirs(const QString& folder);
    void ListFiles(const QString& folder);
    void Combo1_Click(int index);
    void List1_Click();
    void List2_Click();
    void UpDown1_UpClick(); // towards the top
    void UpDown1_DownClick(); // towards the end
    void cmdRemove_Click();
    void cmdCreate_Click();
    void Timer1_Timer();
    // The movie list a run on `subfolder` writes.
    static QString listPath(const QString& subfolder);

private:
    void RefreshSubDirs();
    void LoadExtraPaths();
    // The entry's File for the file being measured: "<subfolder>\<file>".
    QString entryName() const;
    void WriteProbedEntry();
    void endRun(bool succeeded);
    void moveTo(int from, int to);

    int m_listPos = 0;
    QList<PlaylistEntry> m_entries;
};
