#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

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
        enum Kind { Done, Refused, Malformed, Missing } kind = Done;
        QString reason;
    };
    // Runs `action` ("next", "pause", ...) with the request's JSON body.
    virtual Outcome act(const QString& action, const QJsonObject& body) = 0;
    // The actions `act` knows.
    virtual QStringList actions() const = 0;
};
