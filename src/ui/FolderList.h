#pragma once

#include <QListWidget>

class QComboBox;

// A folder list as the browse dialog and the folder picker show it: the
// current folder's chain from the drive root down, then its sub-folders.
// A single click on an entry opens it. Paths are Windows paths: "C:\" at a
// drive root, "C:\Pellior\ads" below it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens `path`; false, with nothing changed, when the drive is not
    // mapped or the folder does not exist.
    bool setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

private:
    void fill();

    QString m_path;
};

// Fills a drive box with the letters of the mapped drives, each followed by
// `suffix` ("" in the browse dialog, ":" in the folder picker).
void fillDriveBox(QComboBox* box, const QString& suffix);
// Shows `path`'s drive in the box without running its handler.
void showDriveOf(QComboBox* box, const QString& path);

// `path` ending in a backslash ("C:\" stays, "C:\ads" becomes "C:\ads\").
QString withTrailingBackslash(const QString& path);
