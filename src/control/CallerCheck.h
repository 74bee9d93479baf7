#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QString>

struct ControlSettings;

// Who may call the control API beside the token holder's own tools: a
// request must name this machine as the listening address, "localhost" or a
// name of ControlHosts in its Host, so that a web page whose name was made to
// point here (DNS rebinding) is not answered; and a request a browser sends
// for a web page (it carries an Origin) is answered only for the origins of
// ControlAllowOrigin ("*": any). Names and origins are compared without
// regard to case.
class CallerCheck {
public:
    CallerCheck() = default;
    CallerCheck(const QString& hosts, const QString& origins);
    static CallerCheck from(const ControlSettings& settings);

    // `host` is the Host header's value, port and all; `listening` the address listened on.
    bool hostAllowed(QByteArrayView host, const QHostAddress& listening) const;
    // `origin` is the Origin header's value; true when there is none.
    bool originAllowed(QByteArrayView origin) const;

    // The name or address a Host header names, without its port or brackets,
    // in lower case; empty when it is malformed.
    static QByteArray hostName(QByteArrayView host);

private:
    QList<QByteArray> m_hosts;
    QList<QByteArray> m_origins;
};
