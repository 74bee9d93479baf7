#pragma once

#include <QDialog>

class Cadmer;
class QLabel;
class QListWidget;
class QPushButton;

// "Current Filler Random List": the output's filler order, or the one-file-
// per-format list of "All Formats"; a double-click shows an entry's codecs.
// Once loaded it is only ever hidden, so it keeps its list between showings.
class frmRandomList : public QDialog {
    Q_OBJECT
public:
    frmRandomList();
    void Form_Load();

    QListWidget* List1;
    QLabel* Label2;
    QLabel* Label1;
    Cadmer* Cadmer1;
    QPushButton* cmdRandomize;
    QPushButton* Command1;

    // The output's new filler order: bare names of `folder`'s files.
    void ShowFillerOrder(const QString& folder, const QStringList& names);
    void cmdRandomize_Click();
    void List1_DblClick();

protected:
    void reject() override { hide(); }

private:
    QString m_fillerFolder;
};
