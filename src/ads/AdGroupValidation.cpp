#include "AdGroupValidation.h"

#include "StripAdFile.h"
#include "core/AppGlobals.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AdGroupValidation {

namespace {

QString adsFolder() { return App.DataFolder + QStringLiteral("\\ads\\"); }

bool endsWithAny(const QString& name, std::initializer_list<const char*> endings)
{
    const QString last = name.right(3).toUpper();
    for (const char* e : endings)
        if (last == QLatin1String(e)) return true;
    return false;
}

// A banner path may hold wildcards; it is there when any file of its folder
// matches (without regard to case).
bool presentOrMatched(const QString& path)
{
    if (!path.contains(u'*') && !path.contains(u'?')) return WinPath::fileExists(path);
    const int cut = int(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')));
    const QString folder = path.left(cut);
    if (!WinPath::folderExists(folder)) return false;
    return !QDir(WinPath::toLocal(folder)).entryList({ path.mid(cut + 1) }, QDir::Files).isEmpty();
}

// Where a graphic is looked for: banners (PNG, TGA) by their own path, a
// banner name without a folder and every other graphic in the images folder.
QString lookedFor(const QString& graphic)
{
    const bool banner = endsWithAny(graphic, { "PNG", "TGA" });
    const bool hasFolder = graphic.contains(u'\\') || graphic.contains(u'/') || graphic.contains(u':');
    if (banner && hasFolder) return graphic;
    return App.DataFolder + QStringLiteral("\\images\\") + graphic;
}

}

bool CheckMissingAdFile(const QString& ad, QStringList& report, const AdReader& reader)
{
    if (endsWithAny(ad, { "SWF", "FLC" })) return false;
    QList<AdRecord> records;
    try {
        records = reader ? reader(adsFolder() + ad) : StripAdFile::read(adsFolder() + ad);
    } catch (const RuntimeError& e) {
        report << QStringLiteral("Ad file cannot be read (Please edit ad file) : ") + ad
                + QStringLiteral("  Error ") + QString::number(e.number());
        return true;
    }
    if (records.size() <= 1) {
        report << QStringLiteral("Zero Graphics file (Please Remove ad) :   ") + ad;
        return true;
    }
    bool problem = false;
    for (int i = 1; i < records.size(); ++i) {
        const QString graphic = records[i].LayoutOrFile.trimmed();
        if (graphic == QLatin1String("None")) continue;
        const QString path = lookedFor(graphic);
        bool present = false;
        try {
            present = presentOrMatched(path);
        } catch (const RuntimeError&) {
            present = false; // a drive that is not mapped holds nothing
        }
        if (!present) {
            report << QStringLiteral("Graphic file missing from Adfile (Please edit ad file) : ") + ad
                    + QStringLiteral("  Graphic  ") + path;
            problem = true;
        }
    }
    return problem;
}

Result validate(const QStringList& ads, const AdReader& reader)
{
    Result result;
    for (const QString& ad : ads) {
        if (WinPath::fileExists(adsFolder() + ad)) {
            result.marks << (CheckMissingAdFile(ad, result.report, reader) ? Mark::Faulty : Mark::None);
        } else {
            result.marks << Mark::Missing;
            result.report << QStringLiteral("Complete Ad file missing (Please Remove Ad): ") + ad;
        }
    }
    return result;
}

QString reportPath() { return App.DataFolder + QStringLiteral("\\Missingads.txt"); }

void writeReport(const QStringList& report)
{
    if (WinPath::fileExists(reportPath())) QFile::remove(WinPath::toLocal(reportPath()));
    if (!report.isEmpty()) TextFile::rewrite(reportPath(), report);
}

}
