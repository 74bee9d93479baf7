#include "NewsLines.h"

#include "InfoLineSettings.h"
#include "core/AppGlobals.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QThread>

namespace {
// RGB(16, 0, 16): the band's see-through colour.
constexpr int BandKey = 0x100010;

void yield() { QCoreApplication::processEvents(); }

int bandLayer(int n)
{
    const OverlayLayerTable& t = overlayLayerTable();
    return t.layer(t.InfoLineBackground[size_t(n - 1)]);
}

int messageLayer(int n)
{
    const OverlayLayerTable& t = overlayLayerTable();
    return t.layer(t.InfoLineText[size_t(n - 1)]);
}

QString skin(const QString& name) { return App.DataFolder + QStringLiteral("\\skins\\") + name; }
}

NewsLines::NewsLines(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("NewsLines"));
}

NewsLines* NewsLines::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* lines = window->findChild<NewsLines*>(QString(), Qt::FindDirectChildrenOnly)) return lines;
    return new NewsLines(*window);
}

void NewsLines::RefreshInfoLines()
{
    ErrorTrap::show(QStringLiteral("Error when Reading Info Lines RIL "), [this] {
        std::array<QStringList, 4> lists;
        for (int n = 1; n <= 4; ++n)
            lists[size_t(n - 1)]
                = InfoLineMessage::namesIn(InfoLineMessage::folderOf(n), InfoLineMessage::OutputPattern);
        for (int n = 1; n <= 4; ++n) {
            const InfoLineFields f = infoLineFields(n);
            if (f.show != 1) continue;
            const size_t i = size_t(n - 1);
            InfoLineFiles[i].clear();
            InfoLineEndPoints[i].clear();
            InfoLineIndex[i] = 0;
            // A line whose folder is empty has nothing to show; the other lines still refresh.
            if (lists[i].isEmpty()) {
                qCInfo(logNews) << "news line" << n << "has no messages";
                picInfoLine[i] = QImage();
                continue;
            }
            const QString folder = InfoLineMessage::folderOf(n);
            for (const QString& name : lists[i])
                InfoLineFiles[i] << folder + u'\\' + name;
            InfoLineEndPoints[i] = InfoLineMessage::readEndPoints(folder, lists[i]);
            m_pictureHeight[i] = f.Height;
            RenderInfoLineFile(n, 0);
        }
    });
}

void NewsLines::RenderInfoLineFile(int n, int i)
{
    try {
        renderPair(n, i);
    } catch (const RuntimeError& e) {
        if (e.number() == Err::SubscriptOutOfRange)
            showFormatMessage();
        else
            qCInfo(logNews) << "news line" << n << "message" << i << "not drawn: error" << e.number();
    }
}

void NewsLines::renderPair(int n, int i)
{
    const size_t line = size_t(n - 1);
    const QStringList& files = InfoLineFiles[line];
    const QList<qint32>& ends = InfoLineEndPoints[line];
    const int count = int(files.size());
    if (i < 0 || i >= count || ends.size() != count) raiseError(Err::SubscriptOutOfRange);
    const int next = i + 1 < count ? i + 1 : 0;
    QImage& picture = picInfoLine[line];
    const qint64 width = qMax<qint64>(0, -qint64(ends[i]) - ends[next]);
    const int height = qMax(0, m_pictureHeight[line]);
    // Kept to what one picture can hold; a damaged end point cannot take the memory.
    picture = QImage(int(qMin<qint64>(width, 32767 * 2)), height, QImage::Format_RGB32);
    if (!picture.isNull()) picture.fill(Qt::black);
    m_renderer.LoadInfoLineFile(files[i]);
    m_window.Cadmer1().LayerCommand(
        messageLayer(n), QStringLiteral("L") + QString::number(n), 2.0 - ends[0], 0, 0, 0, 0, 0, 0, 0, 0);
    m_renderer.draw(picture, 0);
    m_renderer.LoadInfoLineFile(files[next]);
    m_renderer.draw(picture, -ends[i]);
}

void NewsLines::showFormatMessage()
{
    SharedHelpers::ShowMessage(QStringLiteral("Info Line Format has changed... \r\n")
        + QStringLiteral(
            "Make Infolines as per new format in News Based Items and Enjoy unlimited News Lines!"));
    SupressInofLines = 1;
}

void NewsLines::tmrFlashNews_START(int i)
{
    if (i < 0 || i > 3) return;
    const int n = i + 1;
    const InfoLineFields f = infoLineFields(n);
    if (f.show != 1) return;
    startBand(n);
    const int x0 = f.Speed < 0 ? int(Vb::wholeWithin(f.ENDPOINTRTF, INT32_MIN, INT32_MAX)) : 0;
    // A line without messages shows its band alone.
    if (!InfoLineFiles[size_t(i)].isEmpty())
        m_window.Cadmer1().SetPictureLayer(
            messageLayer(n), picInfoLine[size_t(i)], x0, f.Top, 0, 255, -f.Speed, 0);
    SupressInofLines = 0;
    InfoLineStarted[size_t(i)] = 1;
}

void NewsLines::startBand(int n)
{
    const size_t i = size_t(n - 1);
    const InfoLineFields f = infoLineFields(n);
    const QString band = skin(
        (f.ShowNewsbar == 1 ? QStringLiteral("newsbar%1.bmp") : QStringLiteral("Gradient%1.bmp")).arg(n));
    if (WinPath::fileExists(band)) {
        QImage picture(WinPath::toLocal(band));
        if (!picture.isNull()) bandPicture[i] = picture;
    }
    Cadmer& player = m_window.Cadmer1();
    const int b = bandLayer(n);
    const int trans = f.Trans == 0 ? 255 : f.Trans;
    if (f.ShowNewsbar == 2) {
        if (InfoLineStarted[i] == 1) {
            player.SetLayerRect(b, 0, f.Top, int(App.VideoFrameWidth), f.Height, 1, 1);
        } else {
            player.SetSequenceLayer(b, {}, 0, 0, 0, 0, 0);
            player.SetSequenceLayer(b, App.DataFolder + QStringLiteral("\\Skins\\InfoBarPNG%1\\*.png").arg(n),
                0, f.Top, 0, 255, 1);
        }
        player.SetLayerAlpha(b, 255);
    } else if (InfoLineStarted[i] == 1) {
        player.SetPictureLayer(b, bandPicture[i], 0, f.Top, BandKey, trans, 0, 0);
    } else {
        fadeInBand(n, trans);
    }
}

// The first start of a bitmap band fades it in by tens up to its opacity,
// letting the output and the player's events run between the steps.
void NewsLines::fadeInBand(int n, int trans)
{
    const size_t i = size_t(n - 1);
    const InfoLineFields f = infoLineFields(n);
    for (int a = 0; a <= trans; a += 10) {
        m_window.Cadmer1().SetPictureLayer(bandLayer(n), bandPicture[i], 0, f.Top, BandKey, a, 0, 0);
        yield();
        QThread::msleep(5);
    }
}

void NewsLines::HideInfoLinesOnly()
{
    for (int n = 1; n <= 4; ++n) {
        m_window.Cadmer1().SetLayerAlpha(bandLayer(n), 0);
        yield();
    }
    for (int n = 1; n <= 4; ++n) {
        m_window.Cadmer1().SetLayerAlpha(messageLayer(n), 0);
        yield();
    }
    SupressInofLines = 1;
}

bool NewsLines::layerPassEnded(int layer)
{
    int n = 0;
    for (int line = 1; line <= 4; ++line)
        if (layer == messageLayer(line)) n = line;
    if (n == 0) return false;
    const size_t i = size_t(n - 1);
    if (SupressInofLines != 0 || InfoLineFiles[i].isEmpty()) return true;
    InfoLineIndex[i] = qint16(InfoLineIndex[i] + 1 >= InfoLineFiles[i].size() ? 0 : InfoLineIndex[i] + 1);
    RenderInfoLineFile(n, InfoLineIndex[i]);
    if (n == 1 && SupressInofLines == 1) return true;
    tmrFlashNews_START(n - 1);
    return true;
}
