#pragma once

#include <QString>

// Live inputs 1-4; the chroma arrays hold input n at element n - 1.
struct LiveSettings {
    QString FriendlyName1, FriendlyName2, FriendlyName3, FriendlyName4;
    qint16 InCardNo = 0, InCardNo2 = 0, InCardNo3 = 0, InCardNo4 = 0;
    qint16 InputNo = 0, InputNo2 = 0, InputNo3 = 0, InputNo4 = 0;
    qint16 AudioCardNo = 0, AudioCardNo2 = 0, AudioCardNo3 = 0, AudioCardNo4 = 0;
    QString MontageBG;
    QString ChromaImage[4];
    QString ChromaColor[4];
    qint16 ChromaTolerance[4] = {};
    qint16 InHeight = 0, InHeight2 = 0, InHeight3 = 0, InHeight4 = 0;
    qint16 InWidth = 0, InWidth2 = 0, InWidth3 = 0, InWidth4 = 0;
    qint16 InInterlace = 0, InInterlace2 = 0, InInterlace3 = 0, InInterlace4 = 0;
    QString IPAddress1, IPAddress2, IPAddress3, IPAddress4;
    QString YTAddress1;
    quint8 UseIPLive = 0, UseIPLive2 = 0, UseIPLive3 = 0, UseIPLive4 = 0;
    // The program that resolves a video page into a stream link (empty: ssink in the program folder).
    QString LinkResolver;
};
