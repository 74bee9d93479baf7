/*
 * Looks over a window's widgets for layout faults and returns them as lines of text, an empty list
 * meaning none. faults() first checks each shown widget by itself, gathering the controls on the
 * way, then compares those controls in pairs. typing() sends keys to one box and reads back what
 * it shows, and save() keeps a picture. Under a window manager settle() comes before the checks,
 * as the window's place may still change until then.
 */
#include "WindowCheck.h"

#include "ui/ScreenFrame.h"
#include "ServeUntil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace WindowCheck {

namespace {

// The widget's place in the window's coordinates; geometry() alone counts from the parent, so it
// cannot be held against the window's edges for a nested widget.
QRect inWindow(const QWidget& window, const QWidget& w)
{
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

// Widgets that are parts of one control (a spin box's line edit, a scroll
// area's viewport and bars, a tab widget's pages and bar) are not checked as
// controls of their own.
bool insideControl(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QAbstractButton*>(p))
            return true;
    }
    // Qt's own parts of a control are the control's, except its buttons,
    // which must say what they do like any other.
    return w.objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<const QAbstractButton*>(&w);
}

// Decides which widgets get the control checks and are compared for overlaps. Labels and boxes
// belong here too, since they can hide a neighbour without taking a click.
bool isControl(const QWidget& w)
{
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w)
        || qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w)
        || qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QLabel*>(&w)
        || qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QTabWidget*>(&w)
        || qobject_cast<const QAbstractSlider*>(&w);
}

// Narrower than isControl: labels, group boxes and tab widgets are left out, and of the scroll
// areas only the text editors count.
bool takesPointer(const QWidget& w)
{
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w)
        || qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w)
        || qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w)
        || qobject_cast<const QAbstractSlider*>(&w);
}

// isVisibleTo tells whether the widget would show if the window did, so a window not yet on the
// screen can be checked as well.
bool shown(const QWidget& w, const QWidget& window) { return w.isVisibleTo(&window) && !w.size().isEmpty(); }

bool covers(const QList<Overlap>& overlaps, const QWidget* a, const QWidget* b)
{
    // A widget counts as within itself and within any of its ancestors, which is how a pair also
    // allows for what its two widgets hold.
    auto within = [](const QWidget* w, const QWidget* outer) { return w == outer || outer->isAncestorOf(w); };
    for (const Overlap& o : overlaps)
        if ((within(a, o.first) && within(b, o.second)) || (within(a, o.second) && within(b, o.first))) return true;
    return false;
}

// A label that shows nothing covers nothing the operator reads.
bool blankLabel(const QWidget& w)
{
    const auto* label = qobject_cast<const QLabel*>(&w);
    return label && label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->movie()
        && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame;
}

// The box shows less than its whole text (as typed, not as a password).
bool textIsCut(const QLineEdit& line)
{
    if (line.text().isEmpty() || line.echoMode() != QLineEdit::Normal) return false;
    const QMargins margins = line.textMargins();
    // The frame's width and the box's own margin on either side of the text.
    const int frame = line.hasFrame() ? line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &line) : 0;
    // With a width of 100, a frame of 1 and no text margins, 100 - 2 - 4 leaves 94 pixels for the
    // text.
    const int room = line.width() - 2 * frame - 4 - margins.left() - margins.right();
    return line.fontMetrics().horizontalAdvance(line.text()) > room;
}

QString screenName(const QScreen* screen)
{
    const QSize s = screen ? screen->geometry().size() : QSize();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

}

QString describe(const QWidget& w)
{
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) text = b->text();
    else if (const auto* e = qobject_cast<const QLineEdit*>(&w)) text = e->text();
    else if (const auto* l = qobject_cast<const QLabel*>(&w)) text = l->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(&w)) text = g->title();
    // Counted from the widget's parent, not from the window, so two widgets in different boxes may
    // give the same place.
    const QRect r = w.geometry();
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), text.left(30))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

QRect shownFrame(const QWidget& window) { return ScreenFrame::shown(window); }

QStringList faults(const QWidget& window, const QList<Overlap>& overlaps, const QList<const QWidget*>& scrolling)
{
    QStringList found;
    const QScreen* screen = window.screen();
    const QRect frame = shownFrame(window);
    if (screen && !screen->geometry().contains(frame))
        found << QStringLiteral("window %1,%2 %3x%4 is not wholly on the screen %5")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(screenName(screen));

    QList<const QWidget*> controls;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // findChildren goes through all levels and also finds dialogs that have this window as
        // their parent; isWindow() leaves those out, as they have a place of their own on the
        // screen.
        if (!shown(*w, window) || w->isWindow() || insideControl(*w, window)) continue;
        if (scrolling.contains(w)) continue;
        // One line a widget here: what is outside the window is not also told as cut by its box.
        // The second check looks at the direct parent only.
        if (!window.rect().contains(inWindow(window, *w)))
            found << QStringLiteral("outside the window: ") + describe(*w);
        else if (w->parentWidget() != &window && !w->parentWidget()->rect().contains(w->geometry()))
            found << QStringLiteral("cut by its box: ") + describe(*w);
        // Plain containers have had their place checked by now; the rest is for controls.
        if (!isControl(*w)) continue;
        controls << w;
        // A control the operator clicks or types in must be what lies under
        // the pointer at its middle, not a box laid over it.
        if (takesPointer(*w)) {
            // childAt gives the innermost widget at the point, so a hit on the control's own inner
            // part, such as a spin box's line edit, is no cover.
            const QWidget* top = window.childAt(inWindow(window, *w).center());
            if (top && top != w && !w->isAncestorOf(top) && !covers(overlaps, w, top))
                found << QStringLiteral("covered: ") + describe(*w) + QStringLiteral(" by ") + describe(*top);
        }
        // A tool tip is enough for a button that shows only an icon.
        if (const auto* b = qobject_cast<const QAbstractButton*>(w);
            b && b->text().trimmed().isEmpty() && b->toolTip().trimmed().isEmpty())
            found << QStringLiteral("a button says nothing: ") + describe(*w);
        // The & that marks a shortcut key is not drawn, so "&Save" is measured as "Save". Four
        // pixels are kept free of the caption.
        if (const auto* b = qobject_cast<const QPushButton*>(w); b && !b->text().isEmpty()
            && b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) > b->contentsRect().width() - 4)
            found << QStringLiteral("a button's caption is cut: ") + describe(*w);
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line && textIsCut(*line))
            found << QStringLiteral("a text box's text is cut: ") + describe(*w);
    }
    // Controls of one box against each other; a box against its neighbours
    // stands for all it holds.
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls[i];
            const QWidget* b = controls[j];
            // Only siblings are compared: their geometries count from the same parent, and a
            // control always lies over the box that holds it.
            if (a->parentWidget() != b->parentWidget() || blankLabel(*a) || blankLabel(*b)) continue;
            const QRect common = a->geometry() & b->geometry();
            // One shared pixel row or column is let pass, as where borders meet: a box 100 wide at
            // 0 and a neighbour at 99 share one column, at 98 they share two and are reported.
            if (common.width() <= 1 || common.height() <= 1 || covers(overlaps, a, b)) continue;
            found << QStringLiteral("overlap: ") + describe(*a) + QStringLiteral(" / ") + describe(*b);
        }
    return found;
}

QStringList typing(QWidget& box, const QString& text)
{
    if (!box.isVisible() || !box.isEnabled())
        return { QStringLiteral("cannot take typing (hidden or disabled): ") + describe(box) };
    QWidget* target = &box;
    if (auto* combo = qobject_cast<QComboBox*>(&box); combo && combo->lineEdit()) target = combo->lineEdit();
    // Selecting all first makes the typed text replace what was there instead of joining it.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box)) spin->selectAll();
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    // A text editor gets the focus through its viewport, but the keys below go to the editor
    // itself, which is what handles them.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&box)) target = area->viewport();
    target->setFocus();
    for (QChar c : text) {
        // The event carries the character as text with key code 0: enough for boxes that insert
        // text, not for shortcuts or keys such as Enter.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(qobject_cast<QAbstractScrollArea*>(&box) ? &box : target, &press);
    }
    QString shows;
    if (auto* line = qobject_cast<QLineEdit*>(target)) shows = line->text();
    else if (auto* edit = qobject_cast<QTextEdit*>(&box)) shows = edit->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&box)) shows = plain->toPlainText();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box)) shows = spin->text();
    // Contained is enough, because a spin box's text includes its prefix and suffix: typing 5 may
    // show "5 s".
    if (shows.contains(text)) return {};
    return { QStringLiteral("typed \"%1\" but it shows \"%2\": ").arg(text, shows.left(40)) + describe(box) };
}

void settle(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("PELLIOR_WINDOW_MANAGER") || !window.isVisible()) return;
    // While the frame equals the window's own geometry no title bar or border has been added yet.
    // After 3 seconds it goes on without one.
    serveUntil([&] { return shownFrame(window) != window.geometry(); }, 3000);
    // Placed when it has kept its frame for a while: the window manager's
    // moves and the program's fit after them have passed.
    QRect last = shownFrame(window);
    QElapsedTimer still;
    still.start();
    // Each move starts the 300 ms again, and a window that never rests is given up after 3
    // seconds, so the two waits take about 6 at most.
    serveUntil([&] {
        if (shownFrame(window) != last) {
            last = shownFrame(window);
            still.restart();
        }
        return still.elapsed() >= 300;
    }, 3000);
}

QString screenshotFolder()
{
    QString folder = qEnvironmentVariable("PELLIOR_SCREENSHOTS");
    if (folder.isEmpty()) folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

QString save(QWidget& window, const QString& name)
{
    const QString file = screenshotFolder() + "/" + name + "-" + screenName(window.screen()) + ".png";
    // grab() has the window draw itself into a picture, so other windows lying over it on the
    // screen do not show.
    window.grab().save(file);
    return file;
}

}
