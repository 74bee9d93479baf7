#include "LibraryLoudness.h"

#include "loudness/ClipLoudness.h"
#include "platform/WinPath.h"

#include <QListWidget>
#include <QPainter>

LibraryLoudness::LibraryLoudness(Lookup lookup, QListWidget* list)
    : QStyledItemDelegate(list)
    , m_lookup(std::move(lookup))
    , m_list(list)
{
}

QString LibraryLoudness::figureFor(const QString& name) const
{
    // The list keeps the Windows path of the folder it shows.
    const QString folder = m_list->property("folder").toString();
    if (folder.isEmpty() || name.isEmpty()) return {};
    const std::optional<ClipLoudness> loudness = m_lookup(WinPath::toLocal(folder + u'\\' + name));
    if (!loudness) return {};
    switch (loudness->kind) {
    case ClipLoudness::Kind::Measured: return QString::number(loudness->integrated, 'f', 1) + QStringLiteral(" LUFS");
    case ClipLoudness::Kind::Silent: return QStringLiteral("no sound");
    case ClipLoudness::Kind::Undecodable: return QStringLiteral("not measured");
    }
    return {};
}

void LibraryLoudness::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString figure = figureFor(index.data().toString());
    if (figure.isEmpty()) return;
    painter->save();
    painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(option.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, figure);
    painter->restore();
}
