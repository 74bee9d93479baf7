#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QLabel;

// A selection frame with eight grab handles around another control of the
// same window, the bound control. Dragging a handle resizes the control; in
// move mode (a right-button press toggles it) dragging the frame moves it.
// Placements are in twips, 15 to a pixel; the frame sits one handle width
// (Offset) outside the bound control on every side.
class objPick : public QWidget {
    Q_OBJECT

public:
    explicit objPick(QWidget* parent = nullptr);

    QWidget* BoundControl() const { return m_bound; }
    void setBoundControl(QWidget* control);
    double Offset() const { return HandleSize; }
    bool MoveMode() const { return m_moveMode; }
    void setMoveMode(bool on);

    // The frame's placement in its container, in twips.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Sizes below zero are refused and leave the size as it was.
    void setPlacement(int left, int top, int width, int height);

    // The persisted properties: "BoundControl" (the control's object name) and "MoveMode".
    QVariantMap WriteProperties() const;
    // Restores both without moving the frame; the bound control is looked up
    // by name in the frame's window.
    void ReadProperties(const QVariantMap& properties);

    void ToggleMoveMode();
    void PlaceHandle(int index);
    void JoinBoundContainer();
    void WrapBoundControl();
    void BringToFront();
    void ResizeByHandle(int index, double x, double y);
    void MoveByDrag(double x, double y);

    std::array<QLabel*, 8> Label1;
    QWidget* Shape1;

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips. Raised before the frame's own handling, which uses
    // the values as the receivers leave them.
    void MouseDown(int& button, int& shift, double& x, double& y);
    void MouseMove(int& button, int& shift, double& x, double& y);
    void MouseUp(int& button, int& shift, double& x, double& y);
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int HandleSize = 100;

    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void applyGeometry();
    void Resize();
    QRect boundTwips() const;
    void setBoundTwips(int left, int top, int width, int height);

    QPointer<QWidget> m_bound;
    bool m_moveMode = false;
    double m_refX = 0;
    double m_refY = 0;
    int m_left = 0;
    int m_top = 0;
    int m_width = 4800;
    int m_height = 3600;
};
