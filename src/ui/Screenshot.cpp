/*
 * Saves a picture of a window after enough double-clicks. attach() puts an event filter on a
 * widget; the filter passes the widget's window and a freshly computed tag to DeveloperShot(),
 * which counts in the shared ManualShotCount and, past the threshold, has save() write the file at
 * shotPath().
 */
#include "Screenshot.h"

#include "SharedFields.h"
#include "core/AppGlobals.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>
#include <limits>

namespace Screenshot {

namespace {

// The sixth double-click of the run is the first that saves.
constexpr int ClicksBeforeShots = 5;

class DoubleClickFilter : public QObject {
public:
    // The target becomes the parent, so the filter is deleted along with it.
    DoubleClickFilter(QWidget* target, std::function<QString()> tag)
        : QObject(target)
        , m_tag(std::move(tag))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            DeveloperShot(static_cast<QWidget*>(watched)->window(), m_tag());
        // The double-click still reaches the widget.
        return false;
    }

private:
    std::function<QString()> m_tag;
};

void save(QWidget* window, const QString& path)
{
    // A shot that cannot be saved (drive not mapped, disk full) is dropped.
    if (!WinPath::driveMapped(WinPath::driveOf(path))) return;
    const QString local = WinPath::toLocal(path);
    // A tag may hold a backslash and so name a sub-folder, which has to exist before the file is
    // opened.
    QDir().mkpath(QFileInfo(local).path());
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly)) return;
    // Without commit() QSaveFile discards what was written, so a failed save leaves any earlier
    // shot intact.
    if (window->grab().toImage().save(&file, "BMP")) file.commit();
}

}

QString folder() { return QStringLiteral("C:\\PelliorShots\\"); }

QString shotPath(const QString& tag)
{
    QString path = folder() + App.EditionDisplayName + tag;
    if (!tag.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) path += QStringLiteral(".bmp");
    return path;
}

void DeveloperShot(QWidget* window, const QString& tag)
{
    // The count stops at 32767 instead of overflowing, which keeps it above the threshold.
    if (ManualShotCount < std::numeric_limits<qint16>::max()) ++ManualShotCount;
    if (ManualShotCount <= ClicksBeforeShots) return;
    save(window, shotPath(tag));
}

void attach(QWidget* target, std::function<QString()> tag)
{
    target->installEventFilter(new DoubleClickFilter(target, std::move(tag)));
}

void attach(QWidget* target, const QString& tag)
{
    attach(target, [tag] { return tag; });
}

}
