#pragma once

#include <QObject>
#include <QString>

class QImage;
class QWidget;

// The player control: plays the main video (file, stream address, picture or
// capture input) and composes numbered overlay layers over it into the output
// frame. Each window owns its instances (Cadmer1, CadmerMP3, CadmerLoad,
// Cadmer1Live, the input preview). Colours are 0x00BBGGRR values, -1 for none;
// layer coordinates are output-frame pixels. Events arrive on the UI thread.
class Cadmer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Cadmer() override;

    // The widget that shows the composed output; its geometry, visibility and
    // stacking are the control's Left/Top/Width/Height/Visible/ZOrder.
    virtual QWidget* widget() = 0;

    // Properties.
    virtual double Position() const = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double Duration() const = 0;
    // The opened file name, then items each led by "%".
    virtual QString MediaInfo() const = 0;
    virtual void setOutputMode(int mode) = 0;
    virtual void setRefreshRate(int framesPerSecond) = 0;
    virtual void setAudioRouting(int routing) = 0;
    virtual void setVolume(int volume) = 0;
    virtual void setOutputOption(bool option) = 0;
    virtual void setNewsOption(int option) = 0;
    virtual void setInputInterlaced(int interlaced) = 0;
    virtual void setReferenceWidth(int width) = 0;

    // Main video. from, till in seconds, 0, 0 = the whole media. Raises error
    // 53 for a missing file and error 5 for media that cannot be opened.
    virtual void Open(const QString& source, double from, double till, int flags) = 0;
    // Opens `source` ahead on an idle player while the current media plays, so
    // that a later Open of the same source and range starts at once. Never
    // raises: a source that cannot be opened is reported by that later Open.
    virtual void Cue(const QString& source, double from, double till) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Also shows the output in `window` (nullptr stops it).
    virtual void SetMonitorWindow(int index, QWidget* window) = 0;

    // Layers. An empty text, pattern or file clears the layer.
    virtual void SetTextLayer(int layer, const QString& text, int x, int y, const QString& fontName, double fontSize,
        bool bold, bool italic, int colour, int opacity, int reserved1, int reserved2)
        = 0;
    // A negative x step moves the picture left by that many pixels a frame
    // until it has passed (LayerPassEnded; LayerScrollEnded for a pure y move).
    virtual void SetPictureLayer(
        int layer, const QImage& picture, int x, int y, int keyColour, int alpha, int xStep, int yStep)
        = 0;
    // pattern "<folder>\*.png"; loop 0 once (then SequenceEnded), 1 endless.
    virtual void SetSequenceLayer(
        int layer, const QString& pattern, int x, int y, int keyColour, int alpha, int loop)
        = 0;
    // Shows the window's contents as they are at the call (callers push it again to refresh).
    virtual void SetWindowLayer(int layer, QWidget* window) = 0;
    virtual void SetLayerAlpha(int layer, int alpha) = 0;
    virtual void SetVideoRect(int x, int y, int width, int height) = 0;
    // The output's audio levels, 0-100, left and right.
    virtual void GetAudioLevels(int& left, int& right) = 0;
    virtual void SetMediaLayer(
        int layer, const QString& file, int x, int y, int keyColour, int alpha, int loop)
        = 0;
    // x, y, width, height in output-frame pixels (width, height -1 keep the
    // size); the slot shows the centre sourceWidth x sourceHeight of the
    // layer's picture as if that filled the output frame (0, 1 or the frame's
    // own size = the whole picture, W / 2 = its centre half).
    virtual void SetLayerRect(int layer, int x, int y, int width, int height, int sourceWidth, int sourceHeight) = 0;
    // Colour and tolerance -1 switch the key off; layer -1 is the main video.
    virtual void SetChromaKey(int layer, int keyColour, int tolerance) = 0;
    virtual void LayerCommand(int layer, const QString& command, double value, int r1, int r2, int r3, int r4,
        int r5, int r6, int r7, int r8)
        = 0;
    virtual void Close() = 0;
    // A capture input (positions in DeviceList) as the main source.
    virtual void StartCapture(int card, int input, int width, int height, int audioCard, int flags) = 0;
    // card -1 removes the capture from the layer.
    virtual void SetCaptureLayer(int layer, int card, int input, int width, int height, int x, int y, int keyColour,
        int alpha, int r1, int r2, int r3, int r4)
        = 0;
    virtual void SetLayerPreviewWindow(int layer, QWidget* window) = 0;
    // kind 0 video inputs, 1 audio inputs: each name followed by ";", or a
    // text starting "Error" when there is none.
    virtual QString DeviceList(int kind) = 0;
    virtual void StartStreamServer(int port, const QString& profile) = 0;
    virtual void StartRecording(const QString& target, const QString& option1, const QString& option2) = 0;
    virtual void StartStreamPush(
        const QString& server, const QString& option1, const QString& option2, const QString& profile)
        = 0;

    // While MediaEnded is raised: the layer whose clip ended, -1 for the main video.
    int endedLayer() const { return m_endedLayer; }

    // Where the program's Windows paths become local ones: the platform's
    // drive mapping. Stream addresses ("scheme://...") pass as given.
    static QString localPath(const QString& path);

protected:
    // Raises MediaEnded for the clip on `layer` (-1: the main video).
    void raiseMediaEnded(int layer);

signals:
    void MediaEnded();
    void RangeEnded();
    void SequenceEnded(int layer);
    void LayerPassEnded(int layer);
    void LayerScrollEnded(int layer);
    void MediaStarted();

private:
    int m_endedLayer = -1;
};
