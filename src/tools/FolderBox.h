#pragma once

#include <QLineEdit>
#include <functional>

class QMimeData;

// A folder text box that can take dropped files: each drop hands the last
// dropped name to `onDrop` (empty text when the drop holds no file names).
class FolderBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FolderBox(QWidget* parent = nullptr);
    void setDropHandler(std::function<void(const QString& droppedName)> onDrop);
    // What a drop of `data` does; false when the box takes no drops.
    bool takeDrop(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(const QString&)> m_onDrop;
};
