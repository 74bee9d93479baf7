#pragma once

#include <QImage>
#include <QObject>
#include <deque>
#include <map>
#include <memory>

class QWidget;
struct _XDisplay;
struct _XGC;
struct _XImage;

// Puts frames that lie in shared memory (SharedFrames) straight into a
// window through the X server's MIT-SHM: no copy on our side and none into
// the window's store. It talks to the server on a connection of its own, so
// that the server's word that it has read a frame comes here; until then the
// frame is held, and its buffer is not rendered into again.
class XshmOutput : public QObject {
    Q_OBJECT

public:
    // Null where the program shows on no X server, or one without MIT-SHM.
    static std::unique_ptr<XshmOutput> open();
    ~XshmOutput() override;

    // Puts `frame` over the whole of `widget`, when it lies in shared memory,
    // is the widget's size and nothing else shows over any of the widget, on
    // a window of 24-bit true colour; false (nothing put) otherwise.
    bool put(QWidget& widget, const QImage& frame);
    // Frames the server has not yet said it has read.
    size_t framesInFlight() const { return m_inFlight.size(); }

private:
    struct Attached {
        unsigned long segment = 0; // the server's id of it
        _XImage* image = nullptr;
    };
    struct Window {
        unsigned long id = 0;
        bool suits = false;
        void* visual = nullptr; // Xlib's Visual
        _XGC* gc = nullptr;
    };
    struct InFlight {
        unsigned long segment = 0;
        QImage frame;
    };

    explicit XshmOutput(_XDisplay* display);
    const Window& window(unsigned long id);
    // The frame's segment attached on the server (nullptr: it cannot be).
    const Attached* attach(const QImage& frame, quint64 serial, int id);
    void detach(quint64 serial);
    // Lets go of the frames the server has read; waits for it while it holds too many.
    void takeCompletions();
    void dropWindow();

    _XDisplay* m_display;
    int m_completionEvent;
    Window m_window;
    std::map<quint64, Attached> m_attached; // by segment serial
    std::deque<InFlight> m_inFlight;
};
