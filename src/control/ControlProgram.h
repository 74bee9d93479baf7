#pragma once

#include "ControlSnapshot.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// What the control API reads of the program and asks of it. The reads are
// the last snapshot the program's thread published and its heartbeat, safe
// on any thread; the actions run on the program's thread. The program's own
// (OperatorControls) works the operator and output windows' controls; tests
// put their own.
class ControlProgram {
public:
    virtual ~ControlProgram() = default;

    // Any thread.
    virtual std::shared_ptr<const ControlSnapshot> snapshot() const = 0;
    // The program's thread beats while it takes events: when it last did (the
    // steady clock, ms), and when the output's count of composed frames last
    // moved, as the beats saw it (0: never).
    struct Beat {
        qint64 steadyMs = 0;
        qint64 framesMovedSteadyMs = 0;
    };
    virtual Beat beat() const = 0;

    // What an action came to: done, or refused with the reason the operator
    // window gives (409), a request it cannot take at all (400), or one for a
    // file that is not there (404).
    struct Outcome {
        enum Kind { Done, Refused, Malformed, Missing };
        Outcome(Kind kind = Done, QString reason = {}, QString code = {})
            : kind(kind)
            , reason(std::move(reason))
            , code(std::move(code))
        {
        }
        Kind kind;
        QString reason;
        // Where a client must tell reasons apart: a stable word ("queue-ran-out"); else empty.
        QString code;
    };
    // Runs `action` ("next", "pause", ...) with the request's JSON body, on the program's thread.
    virtual Outcome act(const QString& action, const QJsonObject& body) = 0;
    // Publishes what the action changed at once, on the program's thread.
    virtual void publish() = 0;
    // The actions `act` knows; any thread.
    virtual QStringList actions() const = 0;
};
