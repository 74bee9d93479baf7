#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QListWidget;
struct ClipLoudness;

// The library's lists show each clip's measured loudness beside its name
// once it is known: the lists' items keep their names as they are, and the
// figure is drawn at the right of the row.
class LibraryLoudness : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What is known of a local file (nothing: not measured yet).
    using Lookup = std::function<std::optional<ClipLoudness>(const QString& path)>;
    LibraryLoudness(Lookup lookup, QListWidget* list);

    // The figure shown for a clip of the list's folder (empty: none yet).
    QString figureFor(const QString& name) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Lookup m_lookup;
    QListWidget* m_list;
};
