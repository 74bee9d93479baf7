#pragma once

#include <QString>

// The Settings fields of logo n by number: 1-4 the channel logos, 5 the
// watermark. What the watermark lacks is nullptr: it has no rotation,
// interval or template text, and its opacity is WMARKTRANS.
struct LogoFields {
    qint16* show;
    qint16* timeBased;
    QString* name;
    qint32* height;
    qint32* width;
    qint16* hideForBreaks;
    qint32* top;
    qint32* left;
    double* interval;
    quint8* transparency;
    QString* text;
};

LogoFields logoFields(int n);

// The number of logos with the watermark.
constexpr int LogoCount = 5;
constexpr int WatermarkIndex = 4;
