#pragma once

#include "media/Players.h"

#include <functional>
#include <memory>

class Cadmer;
class QObject;
class QWidget;

// What the operator window asks of the output window. The playout engine
// registers its window at start-up; until then a stand-in that only shows
// the player takes its place. Form_Load loads the window (its load starts
// playout); destroying it is unloading it.
class OutputWindow {
public:
    virtual ~OutputWindow();

    virtual QWidget* widget() = 0;
    virtual Cadmer* Cadmer1() = 0;

    virtual void Form_Load() = 0;

    virtual void PlayTopVideo() = 0;
    virtual void LiveStart() = 0;
    virtual void StopAllTimers() = 0;
    virtual bool ScrollBandRunning() const = 0;
    virtual void EndPlayAdForm() = 0;
    virtual void StopSignageTimer() = 0;
    virtual int PIPIsRrunning() const = 0;
    virtual void HidePIP() = 0;
    virtual void SetHideLogoForThisSession(int logo, int value) = 0;
    virtual void EnableLogos() = 0;
    // The output window's operator keys (a key code, as its key handler takes it).
    virtual void Form_KeyDown(int /*keyCode*/) { }
    // The magic bars on air at their saved places.
    virtual void showMagicBarsNow() { }
};

namespace OutputWindows {
using Factory = std::function<std::unique_ptr<OutputWindow>()>;
void setFactory(Factory factory);
// The registered window, or the stand-in, loaded.
std::unique_ptr<OutputWindow> load();
// The same window put in `slot` before its load runs: the first entry or
// live input that the load starts already finds the output window there.
OutputWindow& loadInto(std::unique_ptr<OutputWindow>& slot);

// Steps of the engine and the day schedule that run without a loaded output
// window; each does nothing until its owner registers it.
using Step = std::function<void()>;
// Drops from PlayList.Ref the entries the clock has overtaken (align to the clock).
void setDeletePowerOffVideos(Step step);
void DeletePowerOffVideos();
// The time-based session start of the day schedule.
void setTimeBasedStart(Step step);
bool TimeBasedStart();
}

