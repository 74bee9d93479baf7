#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QLabel;

// Values the ad windows hand one another: the asker sets them, then shows the
// window that reads them (answers are calls, never return values).
struct AdRequests {
    // Name (no folder) of the running-text file of the ad in the builder,
    // "<AdName>.mt"; the builder's preview and Save use it.
    QString AdTextFileName;

    // The graphic picker's request, set by the builder before it shows
    // frmSelectAdPath, read and reset by the picker.
    qint16 PickerBoxIndex = 0; // add: the placement box; edit: the grid row less 1
    qint16 PickerEditMode = 0; // -1 while a grid row is edited
    qint16 PickerLoading = 0; // -1 until the picker has finished loading
    QString PickerEditFile;
    qint16 PickerEditSeconds = 0;
    double PickerEditEffect = 0;

    // The picture picker's request: the mode word ("GRTF", "VINSTR") and the
    // label that receives the choice through its text. Both keep the last
    // asker's values until the next asker sets them.
    QString LogoPickerMode;
    QPointer<QLabel> LogoPickerTarget;

    // The ad library's new-ad step, installed by the window that owns it:
    // takes the text-file name and the ad name, answers true when the name was
    // taken (the new-ad window then stays open).
    using NewAdStep = std::function<bool(const QString& textFileName, const QString& name)>;
    NewAdStep GoaheadNF;

    static AdRequests& get();
};
