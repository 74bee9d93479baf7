#pragma once

#include <QString>

// Output, audio and playout, with the debug switch.
struct PlayoutSettings {
    quint8 ShowMagicBars = 0;
    quint8 KeepAspectRatio = 0;
    quint8 RenderSoundCard = 0;
    double MagicBar1Top = 0;
    double MagicBar2Top = 0;
    quint8 DIRECTSTART = 0;
    quint8 TimeBasedPlayout = 0;
    qint16 AudioUnitNo = 0;
    qint16 DisplayUnitNumber = 0;
    quint8 DecklinkVol = 0;
    // The telephone access code as a SecretCode hash; empty or "0" when none is set.
    QString SecretPhoneCode;
    QString ShutPCTime;
    QString ShutSWTime;
    qint16 RefHz = 0;
    quint8 LiveAfterPLEnds = 0;
    quint8 LoopPlaylist = 0;
    quint8 ChromaOnVideo = 0;
    quint8 DoNotLogPlintor = 0;
    quint8 AlwaysCalibrate = 0;
    quint8 HideFillerScrolls = 0;
    quint8 PicInPic = 0;
    quint8 ShowTimeBox = 0;
    qint16 DebugVersion = 0;
};
