#include "AdFilesForBand.h"

#include "AdDates.h"
#include "AdGroupFile.h"
#include "AdLayoutString.h"
#include "AdTemplates.h"
#include "StripAdFile.h"
#include "platform/FileLocation.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <algorithm>

// The group as its file now stands; a missing file is a group of no records.
const AdFilesForBand::Group& AdFilesForBand::group(const QString& path)
{
    if (!WinPath::fileExists(path)) {
        m_group = Group {};
        return m_group;
    }
    const QFileInfo file(FileLocation::forRead(path));
    if (path == m_group.path && AdGroupFile::writes() == m_group.writes && file.size() == m_group.size
        && file.lastModified() == m_group.modified)
        return m_group;
    Group read { path, AdGroupFile::writes(), file.size(), file.lastModified(),
        std::min(AdGroupFile::slotCount(file.size()), AdGroupFile::MostSlots), {} };
    for (const AdGroupSlot& slot : AdGroupFile::readSlots(path)) {
        const AdGroupEntry& e = slot.entry;
        read.entries << ScrollGroupEntry { e.AdFile, AdDates::parse(e.FromDate), AdDates::parse(e.ToDate),
            e.PlayTime, slot.damaged };
    }
    m_group = std::move(read);
    return m_group;
}

int AdFilesForBand::groupRecordCount(const QString& path) { return group(path).records; }

ScrollGroupEntry AdFilesForBand::groupEntry(const QString& path, int record)
{
    // The group as the count before it found it; a record past the end reads empty.
    const Group& read = path == m_group.path ? m_group : group(path);
    return read.entries.value(record - 2);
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
