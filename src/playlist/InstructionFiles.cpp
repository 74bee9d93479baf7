#include "InstructionFiles.h"

#include "core/AppGlobals.h"
#include "core/PlaylistEntry.h"
#include "core/Settings.h"
#include "platform/SafeFileName.h"

QString InstructionFiles::pathFor(int cat, const QString& file, const QStringList& extraFolders)
{
    if (cat == CategoryCode::Live) return App.DataFolder + QStringLiteral("\\liveinstru.ini");
    if (cat == CategoryCode::Blank) return App.DataFolder + QStringLiteral("\\blankinstru.ini");
    const QString name = file.trimmed();
    // An entry names a file in its folder, never a path that leads out of it;
    // playout applies no instructions to any other.
    if (CategoryCode::isFiller(name) || !SafeFileName::isBare(name)) return {};
    QString folder;
    if (cat >= 1 && cat <= 10)
        folder = Settings.run.CategoryFolders[cat];
    else if (cat == CategoryCode::SpotAd)
        folder = Settings.run.AdFolder;
    else if (cat > CategoryCode::FirstExtra)
        folder = extraFolders.value(cat - CategoryCode::FirstExtra - 1);
    if (folder.trimmed().isEmpty()) return {};
    return folder + QLatin1Char('\\') + name + QStringLiteral(".ini");
}
