/*
 * Asks a web service for the yes and no counts, keeps them in Settings and hands them to a Flash
 * movie whose window is shown on a player layer. switchOn fills in the movie's text, sends the
 * first request at once and starts two independent timers: one repeats the request, the other the
 * window push. A reply passes through replyFinished to Text1_Change, and one that failed or is too
 * long leaves the counts as they were. m_open holds the one request that may be pending.
 */
#include "PollBox.h"

#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/PollLines.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/Log.h"
#include "platform/ReplyBody.h"
#include "platform/ReplyDeadline.h"
#include "platform/VbValue.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <cmath>

namespace {

// A count's text as a 16-bit number; false for an empty text, one that is
// no number, or one out of range, which keeps the count as it was.
bool toCount(const QString& text, qint16& count)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return false;
    // The range is tested after rounding, so 32767.4 is taken as 32767 while 32767.5 rounds to
    // 32768 and is refused.
    const double rounded = Vb::roundHalfEven(value);
    if (rounded < -32768 || rounded > 32767) return false;
    count = qint16(rounded);
    return true;
}

}

PollBox::PollBox(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("PollBox"));
    tmrPollswf = new QTimer(this);
    tmrPollswf->setInterval(100);
    ErrorTrap::connect(tmrPollswf, &QTimer::timeout, this, QStringLiteral("Error in the poll box"),
        [this] { tmrPollswf_Timer(); });
}

PollBox* PollBox::of(frmPlay* window)
{
    if (!window) return nullptr;
    // The constructor makes the window the parent, so a box created below is found here on the
    // next call and is deleted with the window.
    if (auto* box = window->findChild<PollBox*>(QString(), Qt::FindDirectChildrenOnly)) return box;
    return new PollBox(*window);
}

int PollBox::layer() const { return overlayLayerTable().layer(overlayLayerTable().PollBox); }

QUrl PollBox::scoreRequest(const QString& host, const QString& id)
{
    const QString base = host.trimmed();
    if (base.isEmpty() || id.isEmpty()) return {};
    // A host without a scheme gets https; one that names its own keeps it, but only http and https
    // pass the test below.
    QUrl url(base.contains(QStringLiteral("://")) ? base : QStringLiteral("https://") + base);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        return {};
    url.setPath(QStringLiteral("/getpollscore.asp"));
    // The id is percent-encoded first, so an id such as A&B travels as A%26B and cannot split the
    // query.
    url.setQuery(
        QStringLiteral("userid=") + QString::fromLatin1(QUrl::toPercentEncoding(id)), QUrl::StrictMode);
    return url;
}

void PollBox::tmrPOLL_Timer()
{
    if (m_open) {
        // abort() emits finished, so replyFinished still runs for the dropped reply and schedules
        // its deletion.
        m_open->abort();
        m_open = nullptr;
    }
    const QUrl url = scoreRequest(Settings.feeds.PollServiceEndpoint, Settings.nowNext.VANTREOID);
    if (url.isEmpty()) return;
    if (!m_network) m_network = new QNetworkAccessManager(this);
    QNetworkRequest request = ReplyBody::checked(QNetworkRequest(url), MaxReplyBytes);
    request.setTransferTimeout(requestTimeoutMs);
    // Certificates are verified as Qt does by default; TLS errors end the request.
    QNetworkReply* reply = m_network->get(request);
    ReplyDeadline::arm(reply, requestTimeoutMs);
    ReplyBody::bound(reply, MaxReplyBytes);
    m_open = reply;
    ErrorTrap::connect(reply, &QNetworkReply::finished, this, QStringLiteral("Error in the poll reply"),
        [this, reply] { replyFinished(reply); });
}

void PollBox::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // Only the current request is cleared; a reply that has already been replaced must not wipe
    // its successor.
    if (m_open == reply) m_open = nullptr;
    const QByteArray body = ReplyBody::take(reply);
    // Tested before the error, so a reply that is both too long and failed is logged as too long.
    if (ReplyBody::tooLarge(reply)) {
        qCInfo(logOverlays) << "poll reply too long, ignored";
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCInfo(logOverlays) << "poll request failed:" << reply->errorString();
        return;
    }
    Text1_Change(QString::fromLatin1(body));
}

QString PollBox::ASPParser(const QString& text, const QString& key, const QString& separator)
{
    // In "polly=12&polln=7" the key polln is found at 9, its value starts at 9 + 5 + 1 = 15, and
    // with no separator after it the rest, "7", is returned.
    const qsizetype at = text.indexOf(key + u'=');
    if (at < 0) return {};
    const qsizetype start = at + key.size() + 1;
    const qsizetype end = text.indexOf(separator, at);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

void PollBox::Text1_Change(const QString& text)
{
    if (text == Text1) return;
    Text1 = text;
    // References into Settings: a count that toCount refuses keeps its earlier value, and that
    // value is what the movie gets below.
    qint16& yes = Settings.nowNext.PollY;
    qint16& no = Settings.nowNext.PollN;
    toCount(ASPParser(text, QStringLiteral("polly"), QStringLiteral("&")), yes);
    toCount(ASPParser(text, QStringLiteral("polln"), QStringLiteral("&")), no);
    m_window.shockPoll->SetVariable(QStringLiteral("polly"), QString::number(yes));
    m_window.shockPoll->SetVariable(QStringLiteral("polln"), QString::number(no));
}

void PollBox::switchOn()
{
    const QStringList lines = PollLines::lines(
        Settings.nowNext.PollQn, Settings.nowNext.VANTREOID, Settings.nowNext.PollShortCode);
    // The movie's variables count from 1, so lines[0] goes to txtLine1.
    for (int i = 0; i < lines.size(); ++i)
        m_window.shockPoll->SetVariable(QStringLiteral("txtLine%1").arg(i + 1), lines[i]);
    tmrPOLL_Timer();
    m_window.tmrPOLL->start();
    m_window.shockPoll->GotoFrame(1);
    m_window.shockPoll->Play();
    // Movie and container get their size before the grab below, so the first picture is already
    // 200 by 150.
    m_window.shockPoll->setGeometry(0, 0, 200, 150);
    m_window.picPollswf->resize(200, 150);
    // This push carries the position; the repeated ones from tmrPollswf_Timer pass only the layer
    // and the window.
    m_window.Cadmer1().SetPictureLayer(layer(), m_window.picPollswf->grab().toImage(),
        Settings.positions.PollBoxleft, Settings.positions.PollBoxTop, -1, 255, 0, 0);
    tmrPollswf->start();
}

void PollBox::switchOff()
{
    // Both timers stop before the layer is made transparent, so no later tick asks or pushes
    // again.
    m_window.tmrPOLL->stop();
    tmrPollswf->stop();
    m_window.Cadmer1().SetLayerAlpha(layer(), 0);
}

void PollBox::tmrPollswf_Timer() { m_window.Cadmer1().SetWindowLayer(layer(), m_window.picPollswf); }
