#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QListWidget;
struct ClipLoudness;

// The library's lists show each clip's measured loudness beside its name
// once it is known: the lists' items keep their names as they are, and the
// figure is drawn in a column of its own at the right of the row, which the
// name never runs into: each row is as wide as the list, a name too long for
// it is cut short with "…" and shows whole in its tip.
class LibraryLoudness : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What is known of a local file (nothing: not measured yet).
    using Lookup = std::function<std::optional<ClipLoudness>(const QString& path)>;
    LibraryLoudness(Lookup lookup, QListWidget* list);

    // The figure shown for a clip of the list's folder (empty: not measured yet).
    QString figureFor(const QString& name) const;
    // The width of the figures' column, in pixels.
    int figureWidth() const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    static QString undecodable() { return QStringLiteral("cannot decode"); }
    static QString silent() { return QStringLiteral("no sound"); }

private:
    Lookup m_lookup;
    QListWidget* m_list;
};
