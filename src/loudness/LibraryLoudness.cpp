/*
 * Draws list rows in two parts, the item's name at the left and a loudness text at the right. The
 * text is looked up again at each paint and not stored here, so a new result shows once the row is
 * repainted. Size hint and painting take the column from the same width calculation, which keeps
 * the room asked for and the room used in step.
 */
#include "LibraryLoudness.h"

#include "loudness/ClipLoudness.h"
#include "platform/WinPath.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

// Between the name and the figures, and after the figures.
constexpr int Gap = 8;
constexpr int Margin = 4;

}

LibraryLoudness::LibraryLoudness(Lookup lookup, QListWidget* list)
    : QStyledItemDelegate(list)
    , m_lookup(std::move(lookup))
    , m_list(list)
{
    // Rows follow the list's width; no name runs past it.
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The row's text serves as the file name: joined to the list's "folder" property it makes the key
// for the lookup, so an item with altered text finds no figure.
QString LibraryLoudness::figureFor(const QString& name) const
{
    // The list keeps the Windows path of the folder it shows.
    const QString folder = m_list->property("folder").toString();
    if (folder.isEmpty() || name.isEmpty()) return {};
    const std::optional<ClipLoudness> loudness = m_lookup(WinPath::toLocal(folder + u'\\' + name));
    if (!loudness) return {};
    switch (loudness->kind) {
    case ClipLoudness::Kind::Measured: return QString::number(loudness->integrated, 'f', 1) + QStringLiteral(" LUFS");
    case ClipLoudness::Kind::Silent: return silent();
    case ClipLoudness::Kind::Undecodable: return undecodable();
    }
    // Reached only by a value outside the enum; the switch has no default.
    return {};
}

// Measured from sample texts rather than from the rows' own figures, so the column keeps its width
// whatever has been measured. A widest text of 70 pixels gives 70 + 8 + 4 = 82.
int LibraryLoudness::figureWidth() const
{
    const QFontMetrics metrics = m_list->fontMetrics();
    int widest = 0;
    for (const QString& figure : { QStringLiteral("-88.8 LUFS"), silent(), undecodable() })
        widest = std::max(widest, metrics.horizontalAdvance(figure));
    return widest + Gap + Margin;
}

QSize LibraryLoudness::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a column of 82, a 300 pixel hint in a 350 pixel viewport is held to 350, not 382.
    size.setWidth(std::min(size.width() + figureWidth(), m_list->viewport()->width()));
    return size;
}

bool LibraryLoudness::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // An item with a tip of its own keeps it; the base class shows that one.
    if (event->type() == QEvent::ToolTip && index.isValid() && index.data(Qt::ToolTipRole).isNull()) {
        QToolTip::showText(event->globalPos(), index.data().toString(), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void LibraryLoudness::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString name = item.text;
    // The row's background and selection across the whole row, the name and
    // the figure each in their own part of it.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // In a narrow row the figure gets at most half: 100 pixels of text room leave 50 for the name,
    // not 18.
    const int column = std::min(figureWidth(), textRect.width() / 2);
    const QRect nameRect = textRect.adjusted(0, 0, -column, 0);
    // QRect::right() is the last pixel inside the name's part, hence the + 1.
    const QRect figureRect(nameRect.right() + 1 + Gap, textRect.top(), column - Gap - Margin, textRect.height());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        item.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
    // Looked up by the full name, not the shortened one just drawn.
    const QString figure = figureFor(name);
    if (!figure.isEmpty()) {
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(figureRect, Qt::AlignRight | Qt::AlignVCenter, figure);
    }
    painter->restore();
}
