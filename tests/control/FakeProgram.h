#pragma once

#include "control/ControlApi.h"
#include "control/ControlProgram.h"
#include "core/SettingsControl.h"
#include "platform/SecretCode.h"

#include <QJsonArray>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

// A program behind the control API that answers what a test sets and keeps
// the actions asked of it. A test sets `next` and publishes it; "pause"
// pauses the snapshot, as the operator's button would.
class FakeProgram : public ControlProgram {
public:
    FakeProgram() { publish(); }

    std::shared_ptr<const ControlSnapshot> snapshot() const override
    {
        std::lock_guard lock(m_mutex);
        return m_published;
    }
    Beat beat() const override
    {
        const qint64 now = ControlSnapshot::steadyNowMs();
        return { held ? now - 60000 : now, composing ? now : 0 };
    }
    Outcome act(const QString& action, const QJsonObject& body) override
    {
        asked << action;
        bodies << body;
        actedOn = QThread::currentThread();
        if (action == u"pause" && outcome.kind == Outcome::Done) next.paused = true;
        return outcome;
    }
    void publish() override
    {
        auto made = std::make_shared<ControlSnapshot>();
        made->onAir = next.onAir;
        made->paused = next.paused;
        made->queue = next.queue;
        made->airing = next.airing;
        made->airingIsFirstRow = next.airingIsFirstRow;
        made->airingSinceEpochMs = next.airingSinceEpochMs;
        made->airingSinceSteadyMs = next.airingSinceSteadyMs;
        for (const QueuedEntry& entry : next.queue)
            made->queueSeconds += entry.seconds;
        std::lock_guard lock(m_mutex);
        m_published = std::move(made);
    }
    QStringList actions() const override { return { "next", "pause", "news" }; }

    // What the next publish() gives.
    struct {
        bool onAir = true;
        bool paused = false;
        QList<QueuedEntry> queue;
        std::optional<QueuedEntry> airing;
        bool airingIsFirstRow = false;
        qint64 airingSinceEpochMs = 0;
        qint64 airingSinceSteadyMs = 0;
    } next;
    std::atomic<bool> composing = true;
    // The program's thread takes no events: its last beat was long ago.
    std::atomic<bool> held = false;
    Outcome outcome;
    QStringList asked;
    QList<QJsonObject> bodies;
    QThread* actedOn = nullptr;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const ControlSnapshot> m_published;
};

// The API over a fake program on a port of the system's choosing, its token "right-token".
struct FakeApi {
    static constexpr const char* Token = "right-token";

    explicit FakeApi(const QString& allowOrigin = {})
        : api(program, [] { return QStringLiteral("Channel Seven"); })
    {
        ControlSettings settings;
        settings.ControlApi = 1;
        settings.ControlAddress = "127.0.0.1";
        settings.ControlPort = 0;
        settings.ControlToken = SecretCode::hashText(Token);
        settings.ControlAllowOrigin = allowOrigin;
        started = api.start(settings);
    }
    quint16 port() const { return api.port(); }

    FakeProgram program;
    ControlApi api;
    ControlApi::Start started;
};
