#pragma once

#include <QString>

// Session flags shared by the operator window and the output window, and
// the chosen library item the editors read. One user-interface thread.
struct SessionState {
    qint16 OnAirFlag = 0;
    qint16 PlaylistOnAir = 0;
    qint16 LiveSessionActive = 0;
    qint16 LiveSessionRequested = 0;
    quint8 SessionStopping = 0;
    qint16 ClipOverLive = 0;
    // -1 while a session's output window sits on the second display; stays 0
    // for a session played in the first output.
    qint16 OutputWindowActive = 0;
    qint16 OperatorWindowLoaded = 0;
    // True from the moment a session puts its output window up until Stop,
    // on whichever display: what guards the entry on air.
    bool SessionRunning = false;
    double OutputOriginX = 0;
    double SignagePlayerLeft = 0;
    qint16 OverlaysHidden = 0;

    qint32 MarkInSeconds = 0;
    qint32 MarkOutSeconds = 0;
    QString BlankDialogMode;
    QString TagEditorFile;
    QString FixTimeRowTime;
    // What the mark window shows when the operator trims a grid entry (key M):
    // its From and To texts and its duration; `fromGrid` shows the window's OK.
    struct EntryMarkRequest {
        QString from, to;
        qint32 durationSeconds = 0;
        bool fromGrid = false;
    } EntryMarks;
    // The instruction file the instruction window opens for a grid entry, and its row.
    QString InstructionFile;
    qint32 InstructionRow = 0;
};

extern SessionState Session;
