// The ad library: the designed ads in the left column, copied and deleted here.
#include "core/AppGlobals.h"
#include "frmMakeScript.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "schedule/FileListBox.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

QString adsFolder() { return App.DataFolder + QStringLiteral("\\ads\\"); }

// The ad's companion in the ads folder whose name matches `name` without
// regard to case (".mt", ".MT", ".mt.UTF", ...); empty when there is none.
QString companion(const QString& name)
{
    const QDir dir(WinPath::toLocal(adsFolder()));
    for (const QString& file : dir.entryList(QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
    return {};
}

}

void frmMakeScript::Command9_Click()
{
    if (File1->fileName().isEmpty())
        SharedHelpers::ShowMessage(QStringLiteral("Please select an Ad file to Replicate..."));
    else
        SharedHelpers::ShowInputBox(
            QStringLiteral("Replicate Ad"), QStringLiteral("Enter Duplicate Ad name :"), QStringLiteral("DA"));
}

void frmMakeScript::GoaheadDA(const QString& name)
{
    const QString selected = Label15->text();
    if (name.isEmpty() || name == selected || selected.isEmpty()) return;
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Please enter an ad name without a folder, drive or path signs."));
        return;
    }
    // The copy keeps the source's kind: a movie stays a movie.
    const QString extension = selected.mid(selected.lastIndexOf(u'.'));
    const QString base = selected.left(selected.size() - 3);
    if (WinPath::fileExists(adsFolder() + name + extension) || !companion(name + QStringLiteral(".mt")).isEmpty()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Ad file by that name already exists... please try again with a different Ad filename"));
        return;
    }
    const QString target = WinPath::toLocal(adsFolder()) + u'/' + name;
    QFile::copy(WinPath::toLocal(adsFolder() + selected), target + extension);
    if (selected.right(2).compare(QLatin1String("ad"), Qt::CaseInsensitive) == 0) {
        const QString text = companion(base + QStringLiteral(".mt"));
        if (!text.isEmpty()) QFile::copy(text, target + QStringLiteral(".mt"));
        const QString line = companion(base + QStringLiteral(".mt.UTF"));
        if (!line.isEmpty()) QFile::copy(line, target + QStringLiteral(".mt.UTF"));
    }
    File1->refresh();
}

void frmMakeScript::Command3_Click()
{
    const QString selected = File1->fileName();
    if (selected.isEmpty())
        SharedHelpers::ShowMessage(QStringLiteral("Please select an Ad file..."));
    else
        SharedHelpers::ShowYesNo(
            QStringLiteral("Delete!"), QStringLiteral("Delete Ad File ") + selected + QStringLiteral(" ?"), QStringLiteral("4"));
}

void frmMakeScript::GA4()
{
    const QString selected = Label15->text();
    if (selected.isEmpty()) return;
    // The selected file itself goes (a movie too); an ad takes its rich text
    // with it, and its single-line text stays.
    if (selected.right(3).compare(QLatin1String(".ad"), Qt::CaseInsensitive) == 0) {
        const QString text = companion(selected.left(selected.size() - 3) + QStringLiteral(".mt"));
        if (!text.isEmpty()) QFile::remove(text);
    }
    const QString file = companion(selected);
    if (!file.isEmpty()) QFile::remove(file);
    File1->refresh();
}
