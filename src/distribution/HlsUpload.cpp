/*
 * Sends files one at a time by HTTP PUT from a worker object living on its own thread. publish()
 * posts each file to that thread's event loop, where take() queues it and next() sends the front
 * one, moving on when it has succeeded or used up its tries. The queue and its flags are touched
 * only on that thread and so need no lock; the two counters are atomics because other threads read
 * them.
 */
#include "HlsUpload.h"

#include "DistributionLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <deque>

namespace {

QByteArray contentType(const QString& name)
{
    if (name.endsWith(QStringLiteral(".m3u8"))) return "application/vnd.apple.mpegurl";
    if (name.endsWith(QStringLiteral(".vtt"))) return "text/vtt";
    return "video/mp2t";
}

}

class HlsUpload::Worker : public QObject {
public:
    Worker(QUrl base, std::shared_ptr<std::atomic<quint64>> uploaded, std::shared_ptr<std::atomic<quint64>> failed)
        : m_base(std::move(base))
        , m_uploaded(std::move(uploaded))
        , m_failed(std::move(failed))
    {
    }

    // A dropped file counts as failed, so the counters cover it too.
    void take(const QString& name, const QByteArray& bytes)
    {
        m_waiting.push_back({ name, bytes });
        if (int(m_waiting.size()) > MostWaiting) {
            if (!m_toldLagging) qCWarning(logDistribution) << "HLS upload lags: the oldest files waiting are dropped";
            m_toldLagging = true;
            // While busy, the front file is under way or waiting for its next try, and the reply's
            // handler will pop it. The oldest behind it goes instead: with 257 queued, that is
            // index 1.
            m_waiting.erase(m_waiting.begin() + (m_busy ? 1 : 0));
            ++*m_failed;
        }
        if (!m_busy) next();
    }

private:
    struct File {
        QString name;
        QByteArray bytes;
    };

    // Only the path changes, so a query in the base is kept. A base path of /live and the name
    // a.ts give /live/a.ts.
    QUrl urlOf(const QString& name) const
    {
        QUrl url = m_base;
        QString path = url.path();
        if (!path.endsWith(u'/')) path += u'/';
        url.setPath(path + name);
        return url;
    }

    void next()
    {
        if (m_waiting.empty()) {
            m_busy = false;
            return;
        }
        m_busy = true;
        ++m_tries;
        // Made on first use rather than in the constructor, which runs on the creator's thread:
        // the manager has to belong to the thread that uses it.
        if (!m_network) m_network = new QNetworkAccessManager(this);
        QNetworkRequest request(urlOf(m_waiting.front().name));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType(m_waiting.front().name));
        request.setTransferTimeout(10000);
        QNetworkReply* reply = m_network->put(request, m_waiting.front().bytes);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Without an HTTP answer the status is 0, which counts as a failure.
            const bool done = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            if (!done && m_tries < Tries) {
                // Waits 1000 ms after the first failure and 2000 ms after the second; the third
                // gives up. m_busy stays true meanwhile, so take() starts no second PUT.
                QTimer::singleShot(1000 * m_tries, this, [this] { next(); });
                return;
            }
            if (done) {
                ++*m_uploaded;
                // A success re-arms the warning, so each new run of failures is logged once.
                m_toldFailing = false;
            } else {
                ++*m_failed;
                if (!m_toldFailing)
                    qCWarning(logDistribution).noquote()
                        << "HLS upload of" << m_waiting.front().name << "failed" << Tries << "times: HTTP" << status;
                m_toldFailing = true;
            }
            m_tries = 0;
            m_waiting.pop_front();
            next();
        });
    }

    QUrl m_base;
    std::shared_ptr<std::atomic<quint64>> m_uploaded;
    std::shared_ptr<std::atomic<quint64>> m_failed;
    QNetworkAccessManager* m_network = nullptr;
    std::deque<File> m_waiting; // the front one is under way
    int m_tries = 0;
    bool m_busy = false;
    bool m_toldLagging = false;
    bool m_toldFailing = false;
};

HlsUpload::HlsUpload(const QUrl& base)
{
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        qCWarning(logDistribution) << "HlsUpload is no http(s) address: nothing is uploaded";
        return;
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("hls-upload"));
    m_worker = new Worker(base, m_uploaded, m_failed);
    m_worker->moveToThread(m_thread);
    // The worker is deleted on its own thread as that ends, and its network manager with it as its
    // child.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

HlsUpload::~HlsUpload()
{
    if (!m_thread) return;
    m_thread->quit();
    // A QThread must not be destroyed while it still runs.
    m_thread->wait();
    delete m_thread;
}

void HlsUpload::publish(const QString& name, const QByteArray& bytes)
{
    if (!m_worker) return;
    // The lambda holds its own name and bytes, so the caller's may go at once.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, name, bytes] { worker->take(name, bytes); });
}
