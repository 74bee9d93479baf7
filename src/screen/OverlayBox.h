#pragma once

#include <QColor>
#include <QWidget>

// One box of the positioning screen (picComp): filled with its colour, its
// name printed at its top left corner, a border while it is selected. It
// reports presses, clicks and keys to the screen, which owns its place.
class OverlayBox : public QWidget {
    Q_OBJECT

public:
    OverlayBox(int index, const QString& name, QWidget* parent);

    int index() const { return m_index; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    // Any button; the pointer inside the box.
    void mouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF at);
    void keyDown(int index, int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_index;
    QString m_name;
    QColor m_colour;
    bool m_selected = false;
};
