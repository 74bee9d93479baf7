#include "ScrollSkips.h"

#include "ScrollAdFiles.h"

void ScrollSkips::note(const ScrollGroupEntry& entry, const QDate& today)
{
    if (entry.damaged)
        m_damaged = true;
    else if (!entry.dueOn(today))
        m_outOfDates = true;
    else
        m_unplayable = true;
}

QString ScrollSkips::message(const QString& group, const QString& adsFolder, bool adsFolderThere) const
{
    if (m_unplayable && !adsFolderThere)
        return QStringLiteral("The ads folder ") + adsFolder
            + QStringLiteral(" is missing... \r\nPlease put the ads back in it or check the data folder");
    if (m_outOfDates) return timeBarred();
    if (m_damaged && !m_unplayable)
        return QStringLiteral("The ad group ") + group
            + QStringLiteral(" is damaged... \r\nPlease make it again or select another group");
    return QStringLiteral("No ad of the group ") + group
        + QStringLiteral(" can be played... \r\nPlease check its ads in ") + adsFolder;
}

QString ScrollSkips::timeBarred()
{
    return QStringLiteral("All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls");
}

QString ScrollSkips::unreadableGroup(const QString& group)
{
    return QStringLiteral("The ad group ") + group
        + QStringLiteral(" cannot be read... \r\nPlease check the scripts folder");
}
