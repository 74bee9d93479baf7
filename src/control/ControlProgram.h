#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <utility>

// What the control API reads of the program and asks of it. The program's
// own (OperatorControls) reads the operator and output windows as they stand
// and works their controls; tests put their own.
class ControlProgram {
public:
    virtual ~ControlProgram() = default;

    virtual QJsonObject status() = 0;
    virtual QJsonArray queue() = 0;
    virtual QJsonArray schedule() = 0;
    // The output composes frames.
    virtual bool healthy() = 0;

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
    // Runs `action` ("next", "pause", ...) with the request's JSON body.
    virtual Outcome act(const QString& action, const QJsonObject& body) = 0;
    // The actions `act` knows.
    virtual QStringList actions() const = 0;
};
