#include "frmPositioning2007.h"

#include "ApplyPositions.h"
#include "OverlayBox.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "ui/WindowIcon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>
#include <cmath>

using namespace PositionBox;

namespace {

// 15270 x 11040 twips.
constexpr QSize DesignSize(1018, 736);
constexpr int PreviewTop = 244;

// The size each box is drawn at, in screen pixels; the movie's comes from its keys.
constexpr QSize BoxSizes[Count] = { { 400, 30 }, { 40, 14 }, { 72, 30 }, { 333, 30 }, { 40, 30 }, { 40, 30 },
    { 40, 30 }, { 40, 30 }, { 111, 30 }, { 0, 0 }, { 60, 60 }, { 80, 60 }, { 72, 30 }, { 112, 30 }, { 1, 1 },
    { 40, 30 }, { 96, 27 }, { 96, 30 }, { 88, 30 }, { 80, 30 } };

// Boxes with no row in the table and no place on the preview.
bool hiddenAtDesign(int box)
{
    return box == NewsLines || box == PollBox || box == NowBoxText || box == BackInText;
}

// Every handler runs inside the error trap: nothing the operator does here raises past it.
const QString TrapMessage = QStringLiteral("Unknown error POSITION");

template <class Sender, class Signal>
void handle(QObject* window, Sender* sender, Signal signal, std::function<void()> handler)
{
    ErrorTrap::connect(sender, signal, window, TrapMessage, std::move(handler));
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(const QString& text, const char* name)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A stand-in for the sample video frame behind the boxes.
QPixmap sampleFrame(QSize size, const QString& caption)
{
    QPixmap frame(size);
    frame.fill(QColor(24, 32, 56));
    QPainter painter(&frame);
    painter.setPen(QColor(90, 100, 130));
    for (int x = 0; x < size.width(); x += 40)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 40)
        painter.drawLine(0, y, size.width(), y);
    painter.drawText(frame.rect(), Qt::AlignCenter, caption);
    return frame;
}

void setBold(QLabel* l, bool bold)
{
    if (!l) return;
    QFont font = l->font();
    font.setBold(bold);
    l->setFont(font);
}

}

void frmPositioning2007::registerAtStartUp()
{
    Forms::registerWindow(QString::fromLatin1(WindowName), [] {
        auto* window = new frmPositioning2007;
        window->Form_Load();
        return window;
    });
}

frmPositioning2007::frmPositioning2007()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(DesignSize);
    buildTable();
    buildPreview();
}

void frmPositioning2007::buildTable()
{
    Frame1 = new QGroupBox(QStringLiteral("Components :"), this);
    Frame1->setGeometry(4, 0, DesignSize.width() - 8, 204);
    auto* grid = new QGridLayout(Frame1);
    grid->setVerticalSpacing(1);
    struct Group {
        int column;
        std::initializer_list<int> boxes;
    };
    const Group groups[] = {
        { 0, { NewsLines, Clock, WeatherBox, BreakingNews, Logo1, Logo2, Logo3, Logo4, Watermark } },
        { 4, { Captions, Movie, PictureInPicture, CricketScore, Scala } },
        { 10, { ComingUp, NowBoxText, NowBoxBG, BackInText, BackIn, PollBox } },
    };
    for (const Group& group : groups) {
        grid->addWidget(new QLabel(QStringLiteral("Top")), 0, group.column + 1);
        grid->addWidget(new QLabel(QStringLiteral("Left")), 0, group.column + 2);
        if (group.column == 4) {
            grid->addWidget(new QLabel(QStringLiteral("Width")), 0, group.column + 3);
            grid->addWidget(new QLabel(QStringLiteral("Height")), 0, group.column + 4);
        }
        int row = 1;
        for (const int box : group.boxes) {
            Label1[box] = label(caption(box), "Label1");
            Label1[box]->setCursor(Qt::PointingHandCursor);
            Label1[box]->installEventFilter(this);
            lblTop[box] = label(QStringLiteral("0"), "lblTop");
            lblLeft[box] = label(QStringLiteral("0"), "lblLeft");
            grid->addWidget(Label1[box], row, group.column);
            grid->addWidget(lblTop[box], row, group.column + 1);
            grid->addWidget(lblLeft[box], row, group.column + 2);
            if (box == Movie || box == PictureInPicture) {
                lblWidth[box] = label(QStringLiteral("0"), "lblWidth");
                lblHeight[box] = label(QStringLiteral("0"), "lblHeight");
                grid->addWidget(lblWidth[box], row, group.column + 3);
                grid->addWidget(lblHeight[box], row, group.column + 4);
            }
            const bool hidden = hiddenAtDesign(box);
            Label1[box]->setHidden(hidden);
            lblTop[box]->setHidden(hidden);
            lblLeft[box]->setHidden(hidden || box == Scala);
            ++row;
        }
    }
    grid->setColumnMinimumWidth(3, 24);
    grid->setColumnMinimumWidth(9, 24);
    grid->setColumnMinimumWidth(13, 24);
    cmdSave = button(Frame1, QStringLiteral("&Save"), "cmdSave");
    cmdDefa = button(Frame1, QStringLiteral("&Defaults"), "cmdDefa");
    cmdExit = button(Frame1, QStringLiteral("E&xit"), "cmdExit");
    Command5 = button(Frame1, QStringLiteral("Show Backin Box"), "Command5");
    int row = 1;
    for (QPushButton* b : { cmdSave, cmdDefa, cmdExit, Command5 })
        grid->addWidget(b, row++, 14);
    lblCompNo = label(QStringLiteral("0"), "lblCompNo");
    lblCompNo->setParent(this);
    lblCompNo->hide();

    handle(this, cmdSave, &QPushButton::clicked, [this] { cmdSave_Click(); });
    handle(this, cmdDefa, &QPushButton::clicked, [this] { cmdDefa_Click(); });
    handle(this, cmdExit, &QPushButton::clicked, [this] { cmdExit_Click(); });
    handle(this, Command5, &QPushButton::clicked, [this] { Command5_Click(); });
}

void frmPositioning2007::buildPreview()
{
    cmdMoveLeft = button(this, QStringLiteral("LEFT"), "cmdMoveLeft");
    cmdMoveUp = button(this, QStringLiteral("UP"), "cmdMoveUp");
    Command3 = button(this, QStringLiteral("- WIDTH"), "Command3");
    Command4 = button(this, QStringLiteral("- HEIGHT"), "Command4");
    cmdMoveDown = button(this, QStringLiteral("DOWN"), "cmdMoveDown");
    cmdMoveRight = button(this, QStringLiteral("RIGHT"), "cmdMoveRight");
    Command2 = button(this, QStringLiteral(" + HEIGHT"), "Command2");
    Command1 = button(this, QStringLiteral("+ WIDTH"), "Command1");
    int x = 200;
    for (QPushButton* b : { cmdMoveLeft, cmdMoveUp, Command3, Command4 }) {
        b->setGeometry(x, PreviewTop - 34, 90, 28);
        x += 100;
    }
    handle(this, cmdMoveUp, &QPushButton::clicked, [this] { cmdMoveUp_Click(); });
    handle(this, cmdMoveDown, &QPushButton::clicked, [this] { cmdMoveDown_Click(); });
    handle(this, cmdMoveLeft, &QPushButton::clicked, [this] { cmdMoveLeft_Click(); });
    handle(this, cmdMoveRight, &QPushButton::clicked, [this] { cmdMoveRight_Click(); });
    handle(this, Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    handle(this, Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    handle(this, Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    handle(this, Command4, &QPushButton::clicked, [this] { Command4_Click(); });
    for (QPushButton* b : { Command1, Command2, Command3, Command4 })
        b->hide();

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->installEventFilter(this);
    for (int i = 0; i < Count; ++i) {
        picComp[i] = new OverlayBox(i, caption(i), Picture1);
        m_width[i] = float(BoxSizes[i].width());
        m_height[i] = float(BoxSizes[i].height());
        picComp[i]->setHidden(hiddenAtDesign(i) || i == Movie);
        ErrorTrap::connect(picComp[i], &OverlayBox::mouseDown, this, TrapMessage,
            [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF at) {
                picComp_MouseDown(index, button, shift, at);
            });
        ErrorTrap::connect(picComp[i], &OverlayBox::keyDown, this, TrapMessage,
            [this](int index, int key, Qt::KeyboardModifiers shift) { picComp_KeyDown(index, key, shift); });
    }
    m_outline = new QRubberBand(QRubberBand::Rectangle, Picture1);
}

void frmPositioning2007::Form_Load()
{
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Screen Positioning"));
    const QSize preview(qRound(App.VideoFrameWidth / 2), qRound(App.VideoFrameHeight / 2));
    Picture1->setGeometry((width() - preview.width()) / 2, PreviewTop, preview.width(), preview.height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    QString sample = QStringLiteral("SD");
    if (App.Resolution == 1280) sample = QStringLiteral("1280");
    if (App.Resolution == 1920) {
        sample = QStringLiteral("1080");
        if (screen) setFixedHeight(screen->geometry().height());
    }
    static_cast<QLabel*>(Picture1)->setPixmap(sampleFrame(preview, sample));
    int x = 200;
    for (QPushButton* b : { cmdMoveDown, cmdMoveRight, Command2, Command1 }) {
        b->setGeometry(x, Picture1->geometry().bottom() + 1 + 10, 90, 28);
        x += 100;
    }
    m_width[Movie] = float(Settings.positions.MOVIEWIDTH) / 2;
    m_height[Movie] = float(Settings.positions.MOVIEHEIGHT) / 2;
    for (const int box :
        { NewsLines, BreakingNews, Captions, Logo1, Logo2, Logo3, Logo4, Scala, WeatherBox, Clock, Movie })
        picComp[box]->raise();
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.left(), area.top() + (area.height() - height()) / 2);
    }
    LoadPositions();
    bool firstStart = true;
    for (int box = NewsLines; box <= Logo1; ++box)
        firstStart = firstStart && OverlayPositions::number(lblTop[box]->text()) == 0;
    if (firstStart) cmdDefa_Click();
    const frmPlay* output = ApplyPositions::outputWindow();
    if (output && output->ScrollEngineMode == u"CORVANE") picComp[Scala]->hide();
    for (OverlayBox* box : picComp)
        box->update();
}

void frmPositioning2007::LoadPositions()
{
    showLabels(OverlayPositions::storedLabels());
    for (int i = 0; i < Count; ++i) {
        m_top[i] = float(OverlayPositions::number(lblTop[i]->text())) / 2;
        if (i != Scala) m_left[i] = float(OverlayPositions::number(lblLeft[i]->text())) / 2;
        placeBox(i);
    }
}

PositionLabels frmPositioning2007::labels() const
{
    PositionLabels texts;
    for (int i = 0; i < Count; ++i) {
        texts.top[i] = lblTop[i]->text();
        texts.left[i] = lblLeft[i]->text();
    }
    texts.movieWidth = lblWidth[Movie]->text();
    texts.movieHeight = lblHeight[Movie]->text();
    texts.pipWidth = lblWidth[PictureInPicture]->text();
    texts.pipHeight = lblHeight[PictureInPicture]->text();
    return texts;
}

void frmPositioning2007::showLabels(const PositionLabels& texts)
{
    for (int i = 0; i < Count; ++i) {
        lblTop[i]->setText(texts.top[i]);
        lblLeft[i]->setText(texts.left[i]);
    }
    lblWidth[Movie]->setText(texts.movieWidth);
    lblHeight[Movie]->setText(texts.movieHeight);
    lblWidth[PictureInPicture]->setText(texts.pipWidth);
    lblHeight[PictureInPicture]->setText(texts.pipHeight);
}

void frmPositioning2007::placeBox(int index)
{
    picComp[index]->setGeometry(
        qRound(m_left[index]), qRound(m_top[index]), qRound(m_width[index]), qRound(m_height[index]));
}

int frmPositioning2007::selectedBox() const { return int(OverlayPositions::number(lblCompNo->text())); }

void frmPositioning2007::picComp_Click(int index)
{
    lblCompNo->setText(QString::number(index));
    for (int i = 0; i < Count; ++i) {
        picComp[i]->setSelected(i == index);
        for (QLabel* l : { Label1[i], lblTop[i], lblLeft[i] })
            setBold(l, i == index);
    }
    const bool sizes = index == Movie || index == PictureInPicture;
    for (QPushButton* b : { Command1, Command2, Command3, Command4 })
        b->setVisible(sizes);
}

void frmPositioning2007::Label1_Click(int index)
{
    if (!picComp[Movie]->isHidden())
        picComp[Movie]->hide();
    else if (index == Movie)
        picComp[Movie]->show();
    picComp_Click(index);
}

void frmPositioning2007::picComp_MouseDown(int index, Qt::MouseButton, Qt::KeyboardModifiers, QPointF at)
{
    GrabX = Vb::toInteger(at.x());
    GrabY = Vb::toInteger(at.y());
    for (int i = 0; i < Count; ++i) {
        m_visibleBeforeDrag[i] = !picComp[i]->isHidden();
        picComp[i]->hide();
    }
    m_dragged = index;
    m_moved = false;
    m_outline->setGeometry(picComp[index]->geometry());
    m_outline->show();
    Picture1->grabMouse();
    picComp_Click(index);
}

void frmPositioning2007::endDrag()
{
    Picture1->releaseMouse();
    m_outline->hide();
    // Every box shown before the drag comes back, wherever the drag ended.
    for (int i = 0; i < Count; ++i)
        picComp[i]->setVisible(m_visibleBeforeDrag[i]);
    m_dragged = -1;
}

void frmPositioning2007::Picture1_DragDrop(int index, QPointF at)
{
    endDrag();
    m_top[index] = float(at.y()) - GrabY;
    m_left[index] = float(at.x()) - GrabX;
    placeBox(index);
    const int selected = selectedBox();
    lblTop[selected]->setText(OverlayPositions::labelText(2 * m_top[index]));
    lblLeft[selected]->setText(OverlayPositions::labelText(2 * m_left[index]));
}

void frmPositioning2007::dragCancelled() { endDrag(); }

bool frmPositioning2007::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && m_dragged >= 0) {
        if (event->type() == QEvent::MouseMove) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            m_moved = true;
            m_outline->move(qRound(at.x()) - GrabX, qRound(at.y()) - GrabY);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            // A press let go where it began is a click: it selects and moves nothing.
            ErrorTrap::show(TrapMessage, [&] {
                if (m_moved && Picture1->rect().contains(at.toPoint()))
                    Picture1_DragDrop(m_dragged, at);
                else
                    dragCancelled();
            });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < Count; ++i)
            if (watched == Label1[i]) {
                ErrorTrap::show(TrapMessage, [this, i] { Label1_Click(i); });
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPositioning2007::picComp_KeyDown(int, int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Up:
        cmdMoveUp_Click();
        break;
    case Qt::Key_Down:
        cmdMoveDown_Click();
        break;
    case Qt::Key_Left:
        cmdMoveLeft_Click();
        break;
    case Qt::Key_Right:
        cmdMoveRight_Click();
        break;
    default:
        break;
    }
}

// One step is two screen pixels, four output pixels; positions have no limits.
void frmPositioning2007::moveSelected(float down, float right)
{
    const int box = selectedBox();
    if (box < 0 || box >= Count) return;
    if (down != 0) {
        m_top[box] += down;
        lblTop[box]->setText(OverlayPositions::labelText(2 * m_top[box]));
    }
    if (right != 0) {
        m_left[box] += right;
        lblLeft[box]->setText(OverlayPositions::labelText(2 * m_left[box]));
    }
    placeBox(box);
}

void frmPositioning2007::cmdMoveUp_Click() { moveSelected(-2, 0); }
void frmPositioning2007::cmdMoveDown_Click() { moveSelected(2, 0); }
void frmPositioning2007::cmdMoveLeft_Click() { moveSelected(0, -2); }
void frmPositioning2007::cmdMoveRight_Click() { moveSelected(0, 2); }

// Only the movie and picture-in-picture boxes have a size to change; none
// shrinks below two pixels.
void frmPositioning2007::resizeSelected(float wider, float taller)
{
    const int box = selectedBox();
    if (box != Movie && box != PictureInPicture) return;
    if (wider != 0 && m_width[box] + wider >= 2) {
        m_width[box] += wider;
        lblWidth[box]->setText(OverlayPositions::labelText(2 * m_width[box]));
    }
    if (taller != 0 && m_height[box] + taller >= 2) {
        m_height[box] += taller;
        lblHeight[box]->setText(OverlayPositions::labelText(2 * m_height[box]));
    }
    placeBox(box);
}

void frmPositioning2007::Command1_Click() { resizeSelected(2, 0); }
void frmPositioning2007::Command2_Click() { resizeSelected(0, 2); }
void frmPositioning2007::Command3_Click() { resizeSelected(-2, 0); }
void frmPositioning2007::Command4_Click() { resizeSelected(0, -2); }

void frmPositioning2007::cmdDefa_Click()
{
    if (App.Resolution == 1920)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setFixedHeight(screen->geometry().height());
    const OverlayPositions::DefaultLayout layout
        = OverlayPositions::defaultLayout(App.Resolution, App.VideoFrameWidth, App.VideoFrameHeight);
    for (int i = 0; i < Count; ++i) {
        if (!layout.places[i]) continue;
        m_top[i] = layout.places[i]->top;
        if (layout.places[i]->left) m_left[i] = *layout.places[i]->left;
        placeBox(i);
        if (i > Watermark) continue;
        lblTop[i]->setText(QString::number(qint64(std::floor(2 * m_top[i]))));
        lblLeft[i]->setText(QString::number(qint64(std::floor(2 * m_left[i]))));
    }
    lblWidth[Movie]->setText(layout.movieWidth);
    lblHeight[Movie]->setText(layout.movieHeight);
    lblWidth[PictureInPicture]->setText(layout.pipWidth);
    lblHeight[PictureInPicture]->setText(layout.pipHeight);
}

bool frmPositioning2007::save()
{
    PositionLabels texts = labels();
    const QString refusal = OverlayPositions::SavePositions(texts);
    showLabels(texts);
    if (!refusal.isEmpty()) {
        SharedHelpers::ShowMessage(refusal);
        return false;
    }
    ApplyPositions::ApplyPositionsToOverlays();
    return true;
}

void frmPositioning2007::cmdSave_Click() { save(); }

void frmPositioning2007::Command5_Click()
{
    if (save()) ApplyPositions::ShowBackinBox();
}

void frmPositioning2007::cmdExit_Click() { close(); }

void frmPositioning2007::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cmdExit_Click();
    else
        QWidget::keyPressEvent(event);
}
