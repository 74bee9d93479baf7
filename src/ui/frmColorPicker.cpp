/*
 * Lets the user mix or pick a colour and hands it to the target held in ColorPickRequest. Sliders,
 * palettes, slots, text boxes and the screen all lead to ShowColors, which brings the controls
 * into line; on the way the sliders' change signals write CurrentColor. Nothing reaches the target
 * until OK, which passes the back colour of lbColor to applyToRequest. Target, label and mode are
 * globals and must be set before OK is pressed. A negative value means no colour, and ShowColors
 * and the gradient methods drop it.
 */
#include "frmColorPicker.h"

#include "ColorMath.h"
#include "ColorViews.h"
#include "ControlColor.h"
#include "RtfHighlight.h"
#include "core/Forms.h"
#include "platform/ErrorTrap.h"
#include "platform/Registry.h"
#include "render/RichTextBox.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <cmath>

using namespace CPICKERmodColor;

namespace ColorPickRequest {
// QPointer turns null when its object is destroyed, and the picker is not modal, so the target's
// window may go while the picker is open.
QPointer<QObject> PickerTarget;
QPointer<QLabel> PickerLabel;
QString PickerMode;

namespace {
// Built on first use, so modes can be set even during static initialisation.
QMap<QString, std::function<void()>>& modeCalls()
{
    static QMap<QString, std::function<void()>> calls;
    return calls;
}
}

// A second call for the same mode replaces the first; an empty function removes the entry.
void setModeCall(const QString& mode, std::function<void()> call)
{
    if (call)
        modeCalls().insert(mode, std::move(call));
    else
        modeCalls().remove(mode);
}

static void callMode(const QString& mode)
{
    // The lookup returns a copy, empty for an unknown mode; the copy keeps the running function
    // alive even if it changes its own entry.
    if (const auto call = modeCalls().value(mode)) call();
}
}

namespace {
const QString SlotSection = QStringLiteral("TarnColorPicker\\Slots");
// The largest colour value, 0xFFFFFF, and so also the upper limit of what GetSlots accepts.
constexpr qint32 White = 16777215;

const QString WindowName = QStringLiteral("frmColorPicker");

// Positions in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    // Integer division cuts any remainder; 7815 by 4620 twips gives a window of 521 by 308 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QFont arial(double points, bool bold = true)
{
    QFont font("Arial");
    // Sizes such as 8.25 need the floating-point setter; setPointSize takes whole points.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The pointer over every picking surface: a crosshair inside a circle.
QCursor pickCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QRectF(6.5, 6.5, 19, 19));
    painter.drawLine(16, 2, 16, 30);
    painter.drawLine(2, 16, 30, 16);
    painter.end();
    // The hot spot is where the two lines cross, which is also the centre of the circle: 6.5 + 19
    // / 2 = 16.
    return QCursor(pixmap, 16, 16);
}

// Reads one pixel of the screen that holds the point; -1 when no screen holds it or the grab gives
// no image.
qint32 screenColor(QPoint global)
{
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) return -1;
    // The grab counts from the screen's own corner: on a screen that starts at x 1920, the global
    // x 2000 is 80.
    const QPoint local = global - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    return image.isNull() ? -1 : fromQColor(image.pixelColor(0, 0));
}
}

// A replaceable function; whatever is put here must return a negative number for no colour, as
// mousePressEvent tests for that.
std::function<qint32(QPoint)> frmColorPicker::ScreenColorAt = screenColor;

frmColorPicker* frmColorPicker::instance() { return Forms::find<frmColorPicker>(WindowName); }

// Reuses the open picker, otherwise loads a new one through Forms. The factory is registered once
// and runs Form_Load itself, so callers need not.
frmColorPicker* frmColorPicker::showPicker()
{
    if (frmColorPicker* picker = instance()) {
        picker->show();
        picker->raise();
        return picker;
    }
    if (!Forms::isRegistered(WindowName))
        Forms::registerWindow(WindowName, [] {
            auto* picker = new frmColorPicker;
            picker->Form_Load();
            return picker;
        });
    // Its load shows it.
    return Forms::load<frmColorPicker>(WindowName);
}

frmColorPicker::frmColorPicker()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // Closing destroys the window, so a pointer from showPicker must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Select Color");
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setFixedSize(twips(0, 0, 7815, 4620).size());
    // The controls must exist before they are connected. The default depth checked in
    // buildControls therefore triggers no handler, and Form_Load sets ColorStep itself.
    buildControls();
    connectHandlers();
}

// In the control arrays the index carries the meaning for the handlers, so the order of captions
// and tips here must stay in step with them.
void frmColorPicker::buildControls()
{
    const QCursor cursor = pickCursor();
    auto place = [](QWidget* w, QRect r) {
        w->setGeometry(r);
        return w;
    };

    lbGetColor = new QLabel("Color:", this);
    lbGetColor->setFont(arial(9));
    lbGetColor->move(twips(360, 90, 0, 0).topLeft());
    lbGetColor->adjustSize();

    lbColor = new ColorSurface(this);
    place(lbColor, twips(360, 360, 2220, 645));
    lbColor->setCursor(cursor);
    const char* smallTips[] = { "Current color", "Invert color", "White", "Black" };
    for (int i = 0; i < 4; ++i) {
        pcSmall[i] = new ColorSurface(lbColor, false);
        pcSmall[i]->resize(8, 8);
        pcSmall[i]->setToolTip(smallTips[i]);
        pcSmall[i]->hide();
    }
    pcSmall[2]->setBackColor(White);

    Frame1 = new QFrame(this);
    place(Frame1, twips(360, 1080, 2220, 1635));
    const char* channels[] = { "R", "G", "B" };
    for (int i = 0; i < 3; ++i) {
        const int top = 315 + 450 * i;
        lbRGB[i] = new QLabel(channels[i], Frame1);
        place(lbRGB[i], twips(90, top, 510, 240));
        lbRGB[i]->setAlignment(Qt::AlignCenter);
        lbRGB[i]->setFont(arial(8.25));
        lbRGB[i]->setAutoFillBackground(true);
        lbRGB[i]->setStyleSheet("color: white");
        scColor[i] = new QScrollBar(Qt::Horizontal, Frame1);
        place(scColor[i], twips(630, top, 1500, 240));
        scColor[i]->setRange(0, 255);
        scColor[i]->setPageStep(16);
    }

    Command2 = new QPushButton("Transparent", this);
    place(Command2, twips(360, 2880, 2175, 375));
    Command2->setFont(arial(8.25));

    opPal[0] = new QRadioButton("Gradient", this);
    place(opPal[0], twips(360, 3480, 1050, 195));
    opPal[1] = new QRadioButton("Palette", this);
    place(opPal[1], twips(1560, 3480, 1095, 195));
    // A top of 5400 twips is 360 pixels, below the 308 of the client area, so this choice lies
    // outside the view; its id 2 still counts in opPal_Click.
    opPal[2] = new QRadioButton("IExplorer 4+", this);
    place(opPal[2], twips(7320, 5400, 1185, 195));
    // The palette and depth buttons share one parent. Without groups of their own Qt would make
    // all six exclusive, and choosing a depth would uncheck the view.
    auto* palGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        opPal[i]->setFont(arial(9));
        palGroup->addButton(opPal[i], i);
    }

    Command1 = new QPushButton("&OK", this);
    place(Command1, twips(360, 3960, 1095, 375));
    Command1->setFont(arial(9));
    btExit = new QPushButton("E&xit", this);
    place(btExit, twips(1560, 3960, 1035, 375));
    btExit->setFont(arial(9));

    pcMain = new ColorSurface(this);
    place(pcMain, twips(2880, 360, 3900, 3900));
    pcMain->setCursor(cursor);
    pcVertical = new ColorSurface(this);
    place(pcVertical, twips(7200, 360, 330, 3900));
    pcVertical->setCursor(cursor);
    pcVertical->setToolTip("Shift + click to make a gradient");
    pcVertical->setPicture(ColorViews::spectrum());

    // Below the window's client area: never seen, but kept working.
    Frame2 = new QFrame(this);
    place(Frame2, twips(2280, 4800, 2220, 2355));
    Frame2->hide();
    // Index 0 is the decimal value, 1 the hex form and 2 the red,green,blue text; SetColors,
    // txCol_KeyPress and ShowColors rely on this order.
    const char* colCaptions[] = { "&Long:", "&Hex:", "&RGB:" };
    const char* copyCaptions[] = { "&1", "&2", "&3" };
    for (int i = 0; i < 3; ++i) {
        lbCol[i] = new QLabel(colCaptions[i], Frame2);
        place(lbCol[i], twips(60, 120 + 420 * i, 600, 285));
        txCol[i] = new QLineEdit("0", Frame2);
        place(txCol[i], twips(660, 90 + 420 * i, 1080, 315));
        lbCol[i]->setBuddy(txCol[i]);
        btCopy[i] = new QPushButton(copyCaptions[i], Frame2);
        place(btCopy[i], twips(1800, 90 + 420 * i, 360, 315));
        btCopy[i]->setToolTip("Copy to clipboard");
    }
    Label2 = new QLabel("&IE 4+", Frame2);
    place(Label2, twips(60, 1440, 600, 285));
    cbWeb = new QComboBox(Frame2);
    place(cbWeb, twips(660, 1410, 1500, 315));
    cbWeb->setToolTip("Lists the colors supported by Internet Explorer 4+");
    Label2->setBuddy(cbWeb);

    const char* depths[] = { "24-bit color", "16-bit color", "Web safe color" };
    auto* depthGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        opModify[i] = new QRadioButton(depths[i], this);
        place(opModify[i], twips(120, 5190 + 225 * i, 1995, 240));
        depthGroup->addButton(opModify[i], i);
    }
    opModify[0]->setChecked(true);

    Label1 = new QLabel("Slots:", this);
    place(Label1, twips(4620, 4905, 465, 285));
    const int slotLefts[] = { 5160, 5520, 5880, 6240, 6600, 6960, 7320, 7680, 8040, 8400, 8745 };
    for (int i = 0; i < 11; ++i) {
        lbSlot[i] = new ColorSurface(this);
        lbSlot[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        lbSlot[i]->setLineWidth(1);
        place(lbSlot[i], twips(slotLefts[i], 4890, 300, 285));
        lbSlot[i]->setCursor(cursor);
    }
    btPick = new QPushButton("&Pick from screen", this);
    place(btPick, twips(5400, 5760, 2175, 375));
}

void frmColorPicker::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &frmColorPicker::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmColorPicker::Command2_Click);
    connect(btExit, &QPushButton::clicked, this, &frmColorPicker::btExit_Click);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &frmColorPicker::btExit_Click);
    connect(btPick, &QPushButton::clicked, this, &frmColorPicker::btPick_Click);
    for (int i = 0; i < 3; ++i) {
        connect(scColor[i], &QScrollBar::valueChanged, this, [this, i] { scColor_Change(i); });
        // The signal also comes from the button that goes off, hence the test, and from changes
        // made by code, which is how Form_Load gets its first palette drawn.
        connect(opPal[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) opPal_Click(i);
        });
        connect(opModify[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) opModify_Click(i);
        });
        connect(btCopy[i], &QPushButton::clicked, this, [this, i] { btCopy_Click(i); });
        txCol[i]->installEventFilter(this);
        lbCol[i]->installEventFilter(this);
    }
    // This fires for changes made by code too, so an index set in ShowColors comes back through
    // cbWeb_Click.
    connect(cbWeb, &QComboBox::currentIndexChanged, this, &frmColorPicker::cbWeb_Click);
    connect(pcMain, &ColorSurface::mouseDown, this, &frmColorPicker::pcMain_MouseDown);
    connect(pcMain, &ColorSurface::mouseMove, this, [this](auto, auto, QPoint at) { pcMain_MouseMove(at); });
    connect(pcMain, &ColorSurface::mouseUp, this, &frmColorPicker::pcMain_MouseUp);
    connect(pcVertical, &ColorSurface::mouseUp, this,
        [this](auto, Qt::KeyboardModifiers shift, QPoint at) { pcVertical_MouseUp(shift, at); });
    connect(
        lbColor, &ColorSurface::mouseDown, this, [this](auto, auto, QPoint at) { lbColor_MouseDown(at); });
    for (int i = 0; i < 4; ++i)
        connect(pcSmall[i], &ColorSurface::mouseDown, this,
            [this, i](auto, Qt::KeyboardModifiers shift, auto) { pcSmall_MouseDown(i, shift); });
    for (int i = 0; i < 11; ++i)
        connect(lbSlot[i], &ColorSurface::mouseDown, this,
            [this, i](Qt::MouseButton button, Qt::KeyboardModifiers shift, auto) {
                lbSlot_MouseDown(i, button, shift);
            });
}

// The web colours must be in the box before the first ShowColors, which searches them.
void frmColorPicker::Form_Load()
{
    setWindowIcon(QApplication::windowIcon());
    CurrentColor = White;
    ArrangeSmall();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    GetSlots();
    FillWebColors(cbWeb);
    ColorStep = 1;
    opPal[1]->setChecked(true);
    show();
    ShowColors(CurrentColor);
}

// Shows a colour throughout the window. A slider that has to move fires scColor_Change, which
// stores the sliders' mix in CurrentColor and calls ShowColors again; the inner call finds the
// sliders in place, so the nesting ends. Going from 0,0,0 to 10,20,30 at full depth passes 10,0,0
// and 10,20,0, and the last inner call leaves lbColor at the full colour.
void frmColorPicker::ShowColors(qint32 color)
{
    if (color < 0) return;
    color = ReduceColor(color);
    lbColor->setBackColor(color);
    txCol[0]->setText(QString::number(color));
    const int red = redOf(color), green = greenOf(color), blue = blueOf(color);
    const qint32 tints[] = { RGB(red, 0, 0), RGB(0, green, 0), RGB(0, 0, blue) };
    for (int i = 0; i < 3; ++i) {
        QPalette palette = lbRGB[i]->palette();
        palette.setColor(QPalette::Window, toQColor(tints[i]));
        lbRGB[i]->setPalette(palette);
    }
    // Each moved slider shows its intermediate colour at once.
    scColor[0]->setValue(red);
    scColor[1]->setValue(green);
    scColor[2]->setValue(blue);
    txCol[1]->setText(QString::asprintf("#%02X%02X%02X", red, green, blue));
    txCol[2]->setText(QString("%1,%2,%3").arg(red).arg(green).arg(blue));
    // From here on CurrentColor is used, since any slider that moved has written the new mix into
    // it.
    pcSmall[0]->setBackColor(CurrentColor);
    // An error in the inversion is swallowed; the swatch then keeps its former colour.
    ErrorTrap::ignore(QStringLiteral("CPICK"), [&] { pcSmall[1]->setBackColor(InvertColor(CurrentColor)); });

    // Entry 0 stands for no web colour, so the search starts at 1. Selecting a new match runs
    // cbWeb_Click and ShowColors once more; that inner pass finds the index already set and goes
    // no deeper.
    for (int i = 1; i < cbWeb->count(); ++i) {
        if (cbWeb->itemData(i).toInt() == CurrentColor) {
            cbWeb->setCurrentIndex(i);
            if (opPal[2]->isChecked()) ShowWebPalette(CurrentColor);
            return;
        }
    }
    if (opPal[1]->isChecked()) ShowPalette(CurrentColor);
    // No match: cbWeb_Click ignores index 0, so this reset leaves the colour alone.
    cbWeb->setCurrentIndex(0);
}

// The index is not needed, as the mix is read from all three sliders.
void frmColorPicker::scColor_Change(int)
{
    CurrentColor = RGB(scColor[0]->value(), scColor[1]->value(), scColor[2]->value());
    ShowColors(CurrentColor);
}

QString frmColorPicker::Condense(const QString& text)
{
    QString out = text;
    out.remove(' ');
    return out;
}

// Reads one text box in its own notation. CurrentColor is set to 0 before the parse, so text that
// raises an error shows as black.
void frmColorPicker::SetColors(int index)
{
    QString text = Condense(txCol[index]->text());
    CurrentColor = 0;
    ErrorTrap::ignore(QStringLiteral("CPICK"), [&] {
        if (index == 0) {
            const double value = text.isEmpty() ? 0 : text.toDouble();
            // Too many digits, or a pasted inf or nan, must not reach the cast to qint32:
            // 9999999999 is above 2147483647 and raises Overflow.
            if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0)
                raiseError(Err::Overflow);
            CurrentColor = qint32(std::nearbyint(value));
        } else if (index == 1) {
            CurrentColor = HexToColor(text);
        } else {
            CurrentColor = RGBTextToColor(text);
        }
    });
    ShowColors(CurrentColor);
}

void frmColorPicker::SelectAll(int index) { txCol[index]->selectAll(); }

// Returns true when the key may go on to the box. Enter applies the text and is kept from it;
// other control characters pass, so editing still works.
bool frmColorPicker::txCol_KeyPress(int index, QChar key)
{
    if (key == '\r') {
        SetColors(index);
        SelectAll(index);
        return false;
    }
    if (key.unicode() < 32) return true;
    static const QString allowed[] = { "0123456789", "#0123456789abcdefABCDEF", "0123456789," };
    return allowed[index].contains(key);
}

// Returning true swallows an event, the reverse of txCol_KeyPress's answer, hence the negations.
// Keys without printable text, such as the arrows or Ctrl+V, go past the character test, so
// SetColors must cope with pasted text of any kind.
bool frmColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched == txCol[i] && event->type() == QEvent::FocusIn) {
            SelectAll(i);
        } else if (watched == txCol[i] && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return !txCol_KeyPress(i, '\r');
            if (!key->text().isEmpty() && key->text()[0].isPrint()) return !txCol_KeyPress(i, key->text()[0]);
        } else if (watched == lbCol[i] && event->type() == QEvent::MouseButtonPress) {
            btCopy_Click(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmColorPicker::btCopy_Click(int index)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txCol[index]->text());
}

void frmColorPicker::GetSlots()
{
    for (int n = 0; n < 11; ++n) {
        lbSlot[n]->setToolTip("Right-click to remember, left-click to retrieve");
        // A missing value, or one that is no colour, reads as white.
        bool ok = false;
        const qlonglong stored
            = Registry::get(SlotSection, QString("Color%1").arg(n)).trimmed().toLongLong(&ok);
        // The range counts as well as the format: 16777216 and -1 are numbers, yet both give
        // white.
        lbSlot[n]->setBackColor(ok && stored >= 0 && stored <= White ? qint32(stored) : White);
    }
}

// Writes all the slots as decimal text, the form GetSlots reads. It runs at each stored colour, so
// closing needs no save.
void frmColorPicker::SaveSlots()
{
    for (int n = 0; n < 11; ++n)
        Registry::set(SlotSection, QString("Color%1").arg(n), QString::number(lbSlot[n]->BackColor()));
}

// Any button but the left stores the colour shown in lbColor; the left one takes the slot's colour
// or, with Shift alone, draws a gradient to it.
void frmColorPicker::lbSlot_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (button != Qt::LeftButton) {
        lbSlot[index]->setBackColor(lbColor->BackColor());
        SaveSlots();
        return;
    }
    if (shift == Qt::ShiftModifier) {
        ShowGradient(CurrentColor, lbSlot[index]->BackColor());
    } else {
        CurrentColor = lbSlot[index]->BackColor();
        ShowColors(CurrentColor);
    }
    // ShowColors redraws the palettes but not the gradient square, so a handler that wants the
    // square to follow must redraw it itself.
    if (opPal[0]->isChecked()) ShowGradientPalette(CurrentColor);
}

void frmColorPicker::ShowPalette(qint32 highlight)
{
    pcMain->clear();
    ColorViews::drawPalette(pcMain->canvas(), highlight);
    pcMain->update();
}

// Collects the entries from index 1 on, because entry 0 of the box is not a colour.
void frmColorPicker::ShowWebPalette(qint32 highlight)
{
    std::vector<qint32> entries;
    for (int k = 1; k < cbWeb->count(); ++k)
        entries.push_back(cbWeb->itemData(k).toInt());
    pcMain->clear();
    ColorViews::drawWebPalette(pcMain->canvas(), entries, highlight);
    pcMain->update();
}

void frmColorPicker::ShowGradientPalette(qint32 color)
{
    if (color < 0) return;
    // Override cursors stack, so each one set needs its restore; the early return for a negative
    // colour therefore comes first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pcMain->setPicture(ColorViews::gradientSquare(color));
    QApplication::restoreOverrideCursor();
}

// The start colour arrives by value, so ShowColors may change CurrentColor without moving it. The
// gradient is drawn last, over the surface whose back colour ShowColors has just set. That back
// colour is what OK applies until a point in the gradient is pressed.
void frmColorPicker::ShowGradient(qint32 a, qint32 b)
{
    if (a < 0 || b < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowColors(b);
    ColorViews::drawGradient(lbColor->canvas(), a, b);
    lbColor->update();
    QApplication::restoreOverrideCursor();
}

// Lines the swatches up against the right edge, the last one outermost: at 8 pixels each,
// pcSmall[3] starts 8 from the edge and pcSmall[0] 32.
void frmColorPicker::ArrangeSmall()
{
    const int inner = lbColor->innerSize().width();
    for (int i = 1; i <= 4; ++i) {
        ColorSurface* swatch = pcSmall[4 - i];
        swatch->move(
            lbColor->contentsRect().left() + inner - i * swatch->width(), lbColor->contentsRect().top() - 1);
    }
}

// The two palettes get -1 in place of a highlight colour; a later ShowColors passes CurrentColor.
void frmColorPicker::opPal_Click(int index)
{
    if (index == 0)
        ShowGradientPalette(CurrentColor);
    else if (index == 1)
        ShowPalette(-1);
    else
        ShowWebPalette(-1);
}

// The steps follow the order of the depth buttons; 51 goes five times into 255, which gives the
// six web-safe levels of a channel. The chosen colour itself is not shown anew here.
void frmColorPicker::opModify_Click(int index)
{
    static const qint16 steps[] = { 1, 8, 51 };
    ColorStep = steps[index];
    if (opPal[0]->isChecked()) ShowGradientPalette(CurrentColor);
}

void frmColorPicker::cbWeb_Click()
{
    const int index = cbWeb->currentIndex();
    // An empty box has index -1 and no match has 0; neither carries a colour to take over.
    if (index <= 0) return;
    CurrentColor = cbWeb->itemData(index).toInt();
    ShowColors(CurrentColor);
}

// CurrentColor is not set here; it follows when ShowColors moves the sliders. The gradient square
// is not redrawn, so the user can go on picking from the same picture.
void frmColorPicker::pcMain_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, QPoint at)
{
    Dragging = true;
    const qint32 c = pcMain->pixel(at);
    if (shift == Qt::ShiftModifier)
        ShowGradient(CurrentColor, c);
    else
        ShowColors(c);
}

// Dragging limits this to moves between press and release; a negative pixel value is ignored by
// ShowColors.
void frmColorPicker::pcMain_MouseMove(QPoint at)
{
    if (Dragging) ShowColors(pcMain->pixel(at));
}

void frmColorPicker::pcMain_MouseUp() { Dragging = false; }

void frmColorPicker::pcVertical_MouseUp(Qt::KeyboardModifiers shift, QPoint at)
{
    const qint32 c = pcVertical->pixel(at);
    // Shift, Ctrl or Alt will do here, in any combination, while the other surfaces ask for Shift
    // alone.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        ShowGradient(CurrentColor, c);
    else
        ShowColors(c);
    // Drawn from the colour under the pointer, not from CurrentColor, which holds what ReduceColor
    // made of it.
    if (opPal[0]->isChecked()) ShowGradientPalette(c);
    // Runs waiting events, repaints among them, at once. Other input can come in here too, so keep
    // this the last step.
    QCoreApplication::processEvents();
}

// After ShowGradient the surface holds the colours between the two ends, and a press takes the one
// under the pointer.
void frmColorPicker::lbColor_MouseDown(QPoint at)
{
    // A press on the border reads no colour and changes nothing.
    const qint32 c = lbColor->pixel(at);
    if (c < 0) return;
    CurrentColor = c;
    ShowColors(CurrentColor);
    if (opPal[0]->isChecked()) ShowGradientPalette(CurrentColor);
}

// The swatch's colour is read before ShowColors refreshes swatches 0 and 1 from the new
// CurrentColor.
void frmColorPicker::pcSmall_MouseDown(int index, Qt::KeyboardModifiers shift)
{
    if (shift == Qt::ShiftModifier) {
        ShowGradient(CurrentColor, pcSmall[index]->BackColor());
    } else {
        CurrentColor = pcSmall[index]->BackColor();
        ShowColors(CurrentColor);
    }
}

// Sets red 16, green 0 and blue 16. Each slider that moves updates the display through
// scColor_Change, so no ShowColors call is needed; OK must still be pressed to apply the colour.
void frmColorPicker::Command2_Click()
{
    scColor[0]->setValue(16);
    scColor[1]->setValue(0);
    scColor[2]->setValue(16);
}

void frmColorPicker::btExit_Click() { close(); }

// Picking from the screen: the next press anywhere takes the colour under it.
void frmColorPicker::btPick_Click()
{
    btPick->setEnabled(false);
    // Tells mousePressEvent that the next press is for picking and not an ordinary one.
    m_pickingScreen = true;
    grabMouse(Qt::CrossCursor);
}

void frmColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (!m_pickingScreen) return QWidget::mousePressEvent(event);
    // The picking state is undone before the colour is read, so a failed read still ends it and
    // frees the mouse.
    m_pickingScreen = false;
    releaseMouse();
    btPick->setEnabled(true);
    const qint32 c = ScreenColorAt(event->globalPosition().toPoint());
    if (c < 0) return;
    CurrentColor = c;
    ShowColors(CurrentColor);
}

// Applies the colour without closing, so several can be tried on the target in turn.
void frmColorPicker::Command1_Click() { applyToRequest(lbColor->BackColor()); }

// The mode word decides what is coloured and whether the label and the mode's call follow; an
// unknown word changes nothing.
void frmColorPicker::applyToRequest(qint32 color)
{
    using namespace ColorPickRequest;
    QObject* target = PickerTarget;
    // A copy, so a mode call that starts another request cannot change the word in mid-run.
    const QString mode = PickerMode;
    auto setLabel = [&] {
        // The label gets the decimal value, which is the text of box 0.
        if (PickerLabel) PickerLabel->setText(txCol[0]->text());
    };
    if (mode.isEmpty() || mode == "RSSCOLOR" || mode == "STRCOLOR") {
        ControlColor::setBackColor(target, color);
    } else if (mode == "FCOLORRTF") {
        // The colour goes to the selected text, so the selection may be dropped only afterwards,
        // by setting SelLength to 0.
        if (target) target->setProperty("SelColor", color);
        setLabel();
        if (target) target->setProperty("SelLength", 0);
    } else if (mode == "FCOLORUTF") {
        ControlColor::setForeColor(target, color);
    } else if (mode == "BGCOLOR") {
        ControlColor::setBackColor(target, color);
        setLabel();
        // Comes after the target and label are set, so the call can read the new colour there.
        callMode(mode);
    } else if (mode == "HILITE") {
        // The cast gives null for a missing target or one of another class, and the request is
        // then skipped.
        if (auto* box = qobject_cast<RichTextBox*>(target)) SharedHelpers::HighlightRtfSelection(*box, color);
    } else if (mode == "CL1" || mode == "CL2" || mode == "CL3") {
        ControlColor::setBackColor(target, color);
        callMode(mode);
    }
}
