#pragma once

#include <QListWidget>

// A file list as the schedule's windows show one: the files of a folder (a
// Windows path) matching a ";"-separated pattern, in alphabetical order
// without regard to case.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(const QString& objectName, QWidget* parent = nullptr);

    // "*.ref", or "*.MPG;*.AVI".
    void setPattern(const QString& pattern) { m_pattern = pattern; }
    // Shows the folder's files. An unmapped drive raises error 68, a missing
    // folder error 76; the list is then empty.
    void setFolder(const QString& folder);
    // Reads the folder again (Refresh); a folder gone since shows nothing.
    void refresh();

    QString folder() const { return m_folder; }
    // The selected file's name, or empty.
    QString fileName() const;
    // Selects `name`, as a click would (the click signal is not raised).
    bool select(const QString& name);

private:
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
};
