#pragma once

#include "control/ControlApi.h"
#include "control/ControlProgram.h"
#include "core/SettingsControl.h"
#include "platform/SecretCode.h"

#include <QJsonArray>
#include <QStringList>
#include <memory>

// A program behind the control API that answers what a test sets and keeps
// the actions asked of it.
class FakeProgram : public ControlProgram {
public:
    QJsonObject status() override { return { { "onAir", true }, { "asked", int(asked.size()) } }; }
    QJsonArray queue() override { return entries; }
    QJsonArray schedule() override { return { QJsonObject { { "time", "10:00:00" } } }; }
    bool healthy() override { return composing; }
    Outcome act(const QString& action, const QJsonObject& body) override
    {
        asked << action;
        bodies << body;
        return outcome;
    }
    QStringList actions() const override { return { "next", "pause", "news" }; }

    QJsonArray entries;
    bool composing = true;
    Outcome outcome;
    QStringList asked;
    QList<QJsonObject> bodies;
};

// The API over a fake program on a port of the system's choosing, its token "right-token".
struct FakeApi {
    static constexpr const char* Token = "right-token";

    FakeApi()
        : api(program, [] { return QStringLiteral("Channel Seven"); })
    {
        ControlSettings settings;
        settings.ControlApi = 1;
        settings.ControlAddress = "127.0.0.1";
        settings.ControlPort = 0;
        settings.ControlToken = SecretCode::hashText(Token);
        started = api.start(settings);
    }
    quint16 port() const { return api.port(); }

    FakeProgram program;
    ControlApi api;
    ControlApi::Start started;
};
