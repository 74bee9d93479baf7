#include "InstructionFiles.h"

#include "core/AppGlobals.h"
#include "core/PlaylistEntry.h"
#include "core/Settings.h"
#include "platform/FolderEntry.h"

QString InstructionFiles::pathFor(int cat, const QString& file, const QStringList& extraFolders)
{
    if (cat == CategoryCode::Live) return App.DataFolder + QStringLiteral("\\liveinstru.ini");
    if (cat == CategoryCode::Blank) return App.DataFolder + QStringLiteral("\\blankinstru.ini");
    const QString name = file.trimmed();
    if (CategoryCode::isFiller(name)) return {};
    QString folder;
    if (cat >= 1 && cat <= 10)
        folder = Settings.run.CategoryFolders[cat];
    else if (cat == CategoryCode::SpotAd)
        folder = Settings.run.AdFolder;
    else if (cat > CategoryCode::FirstExtra)
        folder = extraFolders.value(cat - CategoryCode::FirstExtra - 1);
    // Beside the media file; a name that leads out of its folder plays
    // nowhere, and has no instructions either.
    const std::optional<QString> media = FolderEntry::pathIn(folder, name);
    return media ? *media + QStringLiteral(".ini") : QString();
}
