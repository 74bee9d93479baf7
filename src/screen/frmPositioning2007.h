#pragma once

#include "OverlayPositions.h"

#include <QWidget>
#include <array>

class OverlayBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRubberBand;

// "<edition> - Screen Positioning": the output frame at half size with one
// box per overlay, dragged, nudged or resized into place, and the table of
// their positions in output pixels. Save stores them and moves the overlays
// on air at once; Exit drops what was not saved. Stays on top of all windows.
class frmPositioning2007 : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmPositioning2007";
    static void registerAtStartUp();

    void Form_Load();

    // Handlers.
    void picComp_Click(int index);
    void picComp_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF at);
    void picComp_KeyDown(int index, int key, Qt::KeyboardModifiers shift);
    // The dragged box let go over the preview, the pointer at `at` in preview pixels.
    void Picture1_DragDrop(int index, QPointF at);
    // A drag let go anywhere else: nothing moves, the boxes come back.
    void dragCancelled();
    void Label1_Click(int index);
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdMoveLeft_Click();
    void cmdMoveRight_Click();
    void Command1_Click(); // + WIDTH
    void Command2_Click(); // + HEIGHT
    void Command3_Click(); // - WIDTH
    void Command4_Click(); // - HEIGHT
    void cmdDefa_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void Command5_Click(); // Show Backin Box

    // The selected box (lblCompNo).
    int selectedBox() const;
    // A box's place and size on the screen, in screen pixels.
    float boxTop(int index) const { return m_top[index]; }
    float boxLeft(int index) const { return m_left[index]; }
    float boxWidth(int index) const { return m_width[index]; }
    float boxHeight(int index) const { return m_height[index]; }
    bool dragging() const { return m_dragged >= 0; }

    QGroupBox* Frame1;
    QWidget* Picture1;
    std::array<OverlayBox*, PositionBox::Count> picComp {};
    std::array<QLabel*, PositionBox::Count> Label1 {}, lblTop {}, lblLeft {};
    // Only the movie and picture-in-picture rows have them.
    std::array<QLabel*, PositionBox::Count> lblWidth {}, lblHeight {};
    QLabel* lblCompNo;
    QPushButton *cmdSave, *cmdDefa, *cmdExit, *Command5;
    QPushButton *cmdMoveUp, *cmdMoveDown, *cmdMoveLeft, *cmdMoveRight;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    qint16 GrabX = 0, GrabY = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmPositioning2007();
    void buildTable();
    void buildPreview();
    void LoadPositions();
    PositionLabels labels() const;
    void showLabels(const PositionLabels& labels);
    void placeBox(int index);
    void moveSelected(float down, float right);
    void resizeSelected(float wider, float taller);
    void endDrag();
    bool save();

    std::array<float, PositionBox::Count> m_top {}, m_left {}, m_width {}, m_height {};
    std::array<bool, PositionBox::Count> m_visibleBeforeDrag {};
    int m_dragged = -1;
    QPointF m_pressedAt;
    bool m_moved = false;
    QRubberBand* m_outline = nullptr;
};
