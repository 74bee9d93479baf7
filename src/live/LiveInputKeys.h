#pragma once

#include <QString>

// The writer of one live input's settings keys (the live input settings
// window's OK): each key to [General] of CurrentIniPath, its Settings field
// set right after it. Numbers are written as decimal text, width and height
// as typed (their fields take the text's whole-number value).
namespace LiveInputKeys {

struct Values {
    qint16 card = -1;
    qint16 connector = -1;
    QString height;
    QString width;
    qint16 interlace = 0;
    QString name;
    QString address;
    QString resolvedLink; // input 1 only
    quint8 useStream = 0;
    qint16 audioCard = -1;
};

// Whether a width or height text can be stored: its number fits the field.
bool sizeFits(const QString& text);

// Input 1: InCardNo, InputNo, InHeight, InWidth, InInterlace, FriendlyName1,
// IPAddress1, YTAddress1, UseIPLive, AudioCardNo; input n (2-4): the same keys
// ending in n, without YTAddress. Sizes are checked with sizeFits first.
void write(int input, const Values& values);

}
