#pragma once

#include "media/Cadmer.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>

// The player control for tests: keeps what callers set on the main video and
// on every layer, and writes each call as one line `Name(arg1, arg2, ...)`
// (texts quoted, booleans True/False, pictures Picture(WxH), windows by object
// name) and each property put as `Name = value`. Tests set what the media
// would report, make Open fail, and raise events by emitting the signals.
class CadmerDouble : public Cadmer {
    Q_OBJECT

public:
    struct Main {
        QString source;
        double from = 0;
        double till = 0;
        bool playing = false;
        QRect videoRect;
        int keyColour = -1;
        int tolerance = -1;
        QString capture; // "card;input;width;height;audio" after StartCapture
    };
    struct Layer {
        QString kind; // "Text", "Picture", "Sequence", "Window", "Media", "Capture" or empty
        QString source; // text, pattern, file or capture
        QImage picture;
        QPointer<QWidget> window;
        QPointer<QWidget> preview;
        int x = 0, y = 0, width = -1, height = -1, sourceWidth = 0, sourceHeight = 0;
        int keyColour = -1, alpha = 255, xStep = 0, yStep = 0, loop = 0;
        QString fontName;
        double fontSize = 0;
        bool bold = false, italic = false;
        int colour = 0;
        int chromaColour = -1, chromaTolerance = -1;
        QString command;
        double commandValue = 0;
    };
    struct Properties {
        int outputMode = 0, refreshRate = 25, audioRouting = 0, volume = 100, newsOption = 0;
        int inputInterlaced = 0, referenceWidth = 0;
        bool outputOption = false;
    };

    explicit CadmerDouble(QObject* parent = nullptr);
    ~CadmerDouble() override;

    // The end of a clip layer's media (a plain emit of MediaEnded is the main video's).
    using Cadmer::raiseMediaEnded;

    // What the tests read.
    const QStringList& calls() const { return m_calls; }
    QStringList takeCalls();
    const Main& main() const { return m_main; }
    const Properties& properties() const { return m_properties; }
    // nullptr for a layer never set.
    const Layer* layer(int number) const;
    QList<QWidget*> monitorWindows() const;

    // What the media would report.
    void setMediaDuration(double seconds) { m_duration = seconds; }
    void setMediaPosition(double seconds) { m_position = seconds; }
    void setMediaInfo(const QString& info) { m_mediaInfo = info; }
    void setDeviceList(int kind, const QString& text) { m_devices[kind] = text; }
    void setAudioLevels(int left, int right) { m_levels = { left, right }; }
    // Open of `source` (any source when empty) raises `number` until cleared with 0.
    void setOpenError(int number, const QString& source = {});

    QWidget* widget() override;
    double Position() const override { return m_position; }
    void setPosition(double seconds) override;
    double Duration() const override { return m_duration; }
    QString MediaInfo() const override { return m_mediaInfo; }
    void setOutputMode(int mode) override;
    void setRefreshRate(int framesPerSecond) override;
    void setAudioRouting(int routing) override;
    void setVolume(int volume) override;
    void setOutputOption(bool option) override;
    void setNewsOption(int option) override;
    void setInputInterlaced(int interlaced) override;
    void setReferenceWidth(int width) override;
    void Open(const QString& source, double from, double till, int flags) override;
    void Cue(const QString& source, double from, double till) override;
    void Play() override;
    void Stop() override;
    void SetMonitorWindow(int index, QWidget* window) override;
    void SetTextLayer(int layer, const QString& text, int x, int y, const QString& fontName, double fontSize,
        bool bold, bool italic, int colour, int opacity, int reserved1, int reserved2) override;
    void SetPictureLayer(
        int layer, const QImage& picture, int x, int y, int keyColour, int alpha, int xStep, int yStep) override;
    void SetSequenceLayer(
        int layer, const QString& pattern, int x, int y, int keyColour, int alpha, int loop) override;
    void SetWindowLayer(int layer, QWidget* window) override;
    void SetLayerAlpha(int layer, int alpha) override;
    void SetVideoRect(int x, int y, int width, int height) override;
    void GetAudioLevels(int& left, int& right) override;
    void SetMediaLayer(int layer, const QString& file, int x, int y, int keyColour, int alpha, int loop) override;
    void SetLayerRect(int layer, int x, int y, int width, int height, int sourceWidth, int sourceHeight) override;
    void SetChromaKey(int layer, int keyColour, int tolerance) override;
    void LayerCommand(int layer, const QString& command, double value, int r1, int r2, int r3, int r4, int r5,
        int r6, int r7, int r8) override;
    void Close() override;
    void StartCapture(int card, int input, int width, int height, int audioCard, int flags) override;
    void SetCaptureLayer(int layer, int card, int input, int width, int height, int x, int y, int keyColour,
        int alpha, int r1, int r2, int r3, int r4) override;
    void SetLayerPreviewWindow(int layer, QWidget* window) override;
    QString DeviceList(int kind) override;
    void StartStreamServer(int port, const QString& profile) override;
    void StartRecording(const QString& target, const QString& option1, const QString& option2) override;
    void StartStreamPush(
        const QString& server, const QString& option1, const QString& option2, const QString& profile) override;

private:
    void record(const QString& name, const QStringList& args);
    void recordPut(const QString& name, const QString& value);
    template <typename T> void put(const char* name, T& field, T value);
    Layer& use(int layer);
    // A layer showing `source` of `kind` (empty kind: the layer is cleared).
    Layer& use(int layer, const QString& kind, const QString& source, int x, int y, int keyColour, int alpha);

    QStringList m_calls;
    Main m_main;
    Properties m_properties;
    QMap<int, Layer> m_layers;
    QMap<int, QPointer<QWidget>> m_monitors;
    double m_duration = 0;
    double m_position = 0;
    QString m_mediaInfo;
    QHash<int, QString> m_devices;
    std::pair<int, int> m_levels { 0, 0 };
    QHash<QString, int> m_openErrors;
    // Owned as the real player owns its widget: a widget placed in a window is the window's.
    QPointer<QWidget> m_widget;
};
