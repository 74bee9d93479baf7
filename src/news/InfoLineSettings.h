#pragma once

#include <QString>

// The settings of news lines 1-4 (keys RTFNEWSCOLOR<n>, ENDPOINTRTF<n>,
// InfoLine<n>Top/Height/Speed/Trans/show, ShowNewsbar<n>, MsgBGCol<n>,
// MsgBGColto<n>, RSSsite<n>), as fields of the shared settings per line, and
// the news editor's save of them.
struct InfoLineFields {
    QString& RTFNEWSCOLOR;
    QString& ENDPOINTRTF;
    qint16& Top;
    qint16& Height;
    qint16& Speed;
    quint8& Trans;
    qint16& ShowNewsbar;
    QString& MsgBGCol;
    QString& MsgBGColto;
    QString& RSSsite;
    qint16& show;
};

// The fields of line 1..4; any other number raises error 9.
InfoLineFields infoLineFields(int line);

// What the news editor saves for one line, as typed.
struct InfoLineEdit {
    QString backColour; // RTFNEWSCOLOR
    QString endPoint; // ENDPOINTRTF
    QString top, height, speed, trans;
    int bandKind = 0; // ShowNewsbar: 0 gradient, 1 newsbar picture, 2 PNG sequence
    QString gradientFrom, gradientTo, rssSite;
};

// Writes the line's keys to the current settings file in the editor's
// order, each followed by its field. A transparency of 0 (an empty box
// included) or above 255 becomes "255" first, in `edit` too, as the box shows it.
void writeInfoLineSettings(int line, InfoLineEdit& edit);
