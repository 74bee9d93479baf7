#pragma once

class frmPlay;

// The watch on what goes out (black, frozen or silent output, no output, a
// held UI thread) and the service manager's view of the program.
class MonitorLink {
public:
    static constexpr const char* Tag = "MONLINK";
    virtual ~MonitorLink() = default;

    // The output window's load hands the window over: its frames and its
    // entries are watched until its unload.
    virtual void watchOutputWindow(frmPlay&) = 0;
    // The output window's unload (the operator's Stop, or the program's end).
    virtual void outputWindowUnloading() = 0;
};
