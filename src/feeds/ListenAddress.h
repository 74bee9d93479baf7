#pragma once

#include <QHostAddress>
#include <QString>

// The addresses the program's servers listen on, as the settings give them.
namespace ListenAddress {

// A full address: four decimal numbers of 0-255 and no short form, or an IPv6 address.
bool parse(const QString& text, QHostAddress* address);

// Where the direct stream listens by the setting StreamServerAddress: a full
// address; empty, or anything else (reported), is 127.0.0.1.
QHostAddress streamServer(const QString& setting);

// Makes the direct stream listen where StreamServerAddress says at each start.
void registerAtStartUp();

}
