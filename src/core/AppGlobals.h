#pragma once

#include <QString>

// Shared values the start-up fixes once and every subsystem reads for the
// rest of the run: the edition, the data location and the output geometry.
struct AppGlobals {
    // Edition flags: 1 for the running edition, 0 for the others.
    qint16 EditionNews = 0;
    qint16 EditionNewsPro = 0;
    qint16 EditionMovie = 0;
    qint16 EditionMoviePlus = 0;
    qint16 EditionVideo = 0;
    qint16 EditionVideo2 = 0;
    qint16 EditionLive = 0;
    qint16 EditionSports = 0;
    qint16 EditionGame = 0;
    qint16 EditionRequest = 0;
    qint16 EditionStream = 0;
    qint16 EditionHD = 0;
    qint16 EditionInfo = 0;
    qint16 EditionRadio = 0;
    QString EditionDisplayName;
    QString EditionIniName; // file name of the edition's settings file, "pelr.ini"

    // Data location: the drive letter and the data root ("E:\Pellior3").
    QString DataDrive;
    QString DataFolder;
    // The program folder as a local path (WinPath::programFolder()).
    QString ProgramFolder;

    // Output geometry.
    qint16 Resolution = 0;
    double ScaleX = 0;
    double ScaleY = 0;
    qint32 OutputWidth = 0;
    qint32 OutputHeight = 0;
    double VideoFrameWidth = 0;
    double VideoFrameHeight = 0;
    qint16 NativeResolutionMode = 0;
    QString MediaFilePattern;
};

extern AppGlobals App;
