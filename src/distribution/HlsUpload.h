#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <memory>

class QThread;

// Every file of the HLS, as it is put in place, uploaded to an http(s) base
// URL (a CDN's or object store's ingest) with a PUT of <base>/<name>, in the
// order they were written, from a thread of its own: each tried three times
// (1 s, then 2 s apart, 10 s for each try), never holding the output. While
// the far end lags, what waits is bounded: beyond 256 files the oldest go
// (and the log says so once). The address is never logged.
class HlsUpload {
public:
    static constexpr int Tries = 3;
    static constexpr int MostWaiting = 256;

    // Nothing goes out for a URL that is not http(s) (`valid()` says so).
    explicit HlsUpload(const QUrl& base);
    // What is still waiting is dropped; a PUT under way is cut.
    ~HlsUpload();

    bool valid() const { return m_worker != nullptr; }
    // Safe on any thread.
    void publish(const QString& name, const QByteArray& bytes);

    quint64 uploaded() const { return *m_uploaded; }
    quint64 failed() const { return *m_failed; }

private:
    class Worker;
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    std::shared_ptr<std::atomic<quint64>> m_uploaded = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<quint64>> m_failed = std::make_shared<std::atomic<quint64>>(0);
};
