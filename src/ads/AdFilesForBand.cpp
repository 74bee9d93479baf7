#include "AdFilesForBand.h"

#include "AdDates.h"
#include "AdGroupFile.h"
#include "AdLayoutString.h"
#include "AdTemplates.h"
#include "StripAdFile.h"
#include "platform/FileLocation.h"
#include "platform/WinPath.h"

#include <QFileInfo>

int AdFilesForBand::groupRecordCount(const QString& path)
{
    if (!WinPath::fileExists(path)) return 0;
    return AdGroupFile::slotCount(QFileInfo(FileLocation::forRead(path)).size());
}

ScrollGroupEntry AdFilesForBand::groupEntry(const QString& path, int record)
{
    const AdGroupEntry e = AdGroupFile::readSlot(path, record);
    return { e.AdFile, AdDates::parse(e.FromDate), AdDates::parse(e.ToDate), e.PlayTime };
}

StripAdFileView AdFilesForBand::readStripAd(const QString& path)
{
    const QList<AdRecord> records = StripAdFile::read(path);
    StripAdFileView ad;
    ad.records = int(records.size());
    if (records.isEmpty()) return ad;
    const AdRecord& header = records.first();
    ad.HeaderTextTop = header.TopOrBox;
    ad.Layout = AdLayoutString::read(header.LayoutOrFile);
    ad.EndPoint = header.EndPointOrEffect;
    ad.BackColour = header.BackColour;
    if (records.size() > 1) {
        ad.HasGraphicRecord = true;
        ad.GraphicFile = records[1].LayoutOrFile.trimmed();
        ad.GraphicSeconds = records[1].GraphicTopOrSeconds;
    }
    return ad;
}

void AdFilesForBand::ApplyTemplateText(const QString& flashFile, FlashMovie& movie)
{
    AdTemplates::ApplyTemplateText(flashFile, movie);
}
