/*
 * Takes the place of a Cadmer without playing anything: calls and property changes are written
 * down as lines of text, and the values given are kept as state. Both kinds of line go into one
 * list in the order they came, which takeCalls() hands over and empties. The main picture's state
 * is in m_main and the layers' in m_layers by number, a layer coming into being when a call first
 * uses it. A call that changes state has to update it beside its line, since the two are not
 * derived from each other.
 */
#include "CadmerDouble.h"

#include "platform/RuntimeError.h"

#include <QWidget>

namespace {
QString text(const QString& value) { return '"' + value + '"'; }
// Fifteen digits hide the rounding of binary fractions: 0.1 + 0.2 is written 0.3. A whole value
// has no decimal point, so 2.0 reads the same as the integer 2.
QString number(double value) { return QString::number(value, 'g', 15); }
QString number(int value) { return QString::number(value); }
QString truth(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
QString picture(const QImage& image)
{
    // Only the size is written, so two different pictures of one size give the same line; the
    // layer keeps the image itself.
    return image.isNull() ? QStringLiteral("0") : QStringLiteral("Picture(%1x%2)").arg(image.width()).arg(image.height());
}
QString window(const QWidget* w)
{
    if (!w) return QStringLiteral("0");
    return w->objectName().isEmpty() ? QStringLiteral("Window") : w->objectName();
}
}

CadmerDouble::CadmerDouble(QObject* parent)
    : Cadmer(parent)
{
}

CadmerDouble::~CadmerDouble()
{
    // A widget that was put into a parent is deleted by that parent, so only one without a parent
    // is deleted here.
    if (m_widget && !m_widget->parent()) delete m_widget;
}

// Leaves an empty list behind, so each take holds only what was called since the one before.
QStringList CadmerDouble::takeCalls() { return std::exchange(m_calls, {}); }

const CadmerDouble::Layer* CadmerDouble::layer(int number) const
{
    // Looking up with constFind adds nothing, unlike use(). Null means that no call has used the
    // number; a layer that was cleared is still found, with an empty kind.
    const auto it = m_layers.constFind(number);
    return it == m_layers.cend() ? nullptr : &*it;
}

QList<QWidget*> CadmerDouble::monitorWindows() const
{
    QList<QWidget*> windows;
    // Monitors without a window are left out, so a place in this list is not the monitor's index.
    for (const auto& w : m_monitors)
        if (w) windows << w.data();
    return windows;
}

void CadmerDouble::setOpenError(int number, const QString& source)
{
    // Number 0 takes the error for this source away again.
    if (number) m_openErrors[source] = number;
    else m_openErrors.remove(source);
}

void CadmerDouble::record(const QString& name, const QStringList& args)
{
    // A call reads as Cue("a.mp4", 0, 10): strings in quotes, arguments parted by a comma and a
    // space.
    m_calls << name + '(' + args.join(QStringLiteral(", ")) + ')';
}

void CadmerDouble::recordPut(const QString& name, const QString& value) { m_calls << name + " = " + value; }

template <typename T> void CadmerDouble::put(const char* name, T& field, T value)
{
    // Without its own branch a bool would be written as a number, 1 instead of True.
    if constexpr (std::is_same_v<T, bool>) recordPut(name, truth(value));
    else recordPut(name, number(value));
    field = value;
}

// The subscript makes the layer with its default values when the number is new.
CadmerDouble::Layer& CadmerDouble::use(int layer) { return m_layers[layer]; }

CadmerDouble::Layer& CadmerDouble::use(
    int layer, const QString& kind, const QString& source, int x, int y, int keyColour, int alpha)
{
    // Only the fields named here are overwritten; others, such as the size or the chroma key, stay
    // as earlier calls left them.
    Layer& l = use(layer);
    l.kind = kind;
    l.source = source;
    l.x = x;
    l.y = y;
    l.keyColour = keyColour;
    l.alpha = alpha;
    return l;
}

QWidget* CadmerDouble::widget()
{
    // Made when first asked for, and the same one from then on.
    if (!m_widget) m_widget = new QWidget;
    return m_widget;
}

void CadmerDouble::setPosition(double seconds)
{
    recordPut("Position", number(seconds));
    m_position = seconds;
}

void CadmerDouble::setOutputMode(int mode) { put("OutputMode", m_properties.outputMode, mode); }

void CadmerDouble::setRefreshRate(int framesPerSecond) { put("RefreshRate", m_properties.refreshRate, framesPerSecond); }

void CadmerDouble::setAudioRouting(int routing) { put("AudioRouting", m_properties.audioRouting, routing); }

void CadmerDouble::setVolume(int volume) { put("Volume", m_properties.volume, volume); }

void CadmerDouble::setOutputOption(bool option) { put("OutputOption", m_properties.outputOption, option); }

void CadmerDouble::setNewsOption(int option) { put("NewsOption", m_properties.newsOption, option); }

void CadmerDouble::setInputInterlaced(int interlaced) { put("InputInterlaced", m_properties.inputInterlaced, interlaced); }

void CadmerDouble::setReferenceWidth(int width) { put("ReferenceWidth", m_properties.referenceWidth, width); }

void CadmerDouble::Open(const QString& source, double from, double till, int flags)
{
    // Recorded before an error can be raised, so a failed Open is in the list too.
    record("Open", { text(source), number(from), number(till), number(flags) });
    // An error set for this very source comes first, then the one set under the null string, which
    // serves for every source without its own.
    const int error = m_openErrors.value(source, m_openErrors.value(QString()));
    if (error) raiseError(error);
    m_main.source = source;
    m_main.from = from;
    m_main.till = till;
    // Opening does not start playback: the state stays stopped until Play(). It also ends what
    // StartCapture had set.
    m_main.playing = false;
    m_main.capture.clear();
    m_position = from;
}

void CadmerDouble::Cue(const QString& source, double from, double till)
{
    // Only written down: the source that is open and its position stay as they are.
    record("Cue", { text(source), number(from), number(till) });
}

void CadmerDouble::Play()
{
    record("Play", {});
    m_main.playing = true;
}

void CadmerDouble::Stop()
{
    record("Stop", {});
    m_main.playing = false;
}

void CadmerDouble::SetMonitorWindow(int index, QWidget* w)
{
    record("SetMonitorWindow", { number(index), window(w) });
    m_monitors[index] = w;
}

void CadmerDouble::SetTextLayer(int layer, const QString& t, int x, int y, const QString& fontName, double fontSize,
    bool bold, bool italic, int colour, int opacity, int reserved1, int reserved2)
{
    record("SetTextLayer",
        { number(layer), text(t), number(x), number(y), text(fontName), number(fontSize), truth(bold), truth(italic),
            number(colour), number(opacity), number(reserved1), number(reserved2) });
    Layer& l = use(layer);
    // An empty text clears the layer: its kind goes empty, though the layer and its other values
    // remain.
    l.kind = t.isEmpty() ? QString() : QStringLiteral("Text");
    l.source = t;
    l.x = x;
    l.y = y;
    l.fontName = fontName;
    l.fontSize = fontSize;
    l.bold = bold;
    l.italic = italic;
    l.colour = colour;
    // A negative opacity is kept as 255, while the recorded line shows the number as it was given.
    l.alpha = opacity < 0 ? 255 : opacity;
}

void CadmerDouble::SetPictureLayer(
    int layer, const QImage& image, int x, int y, int keyColour, int alpha, int xStep, int yStep)
{
    record("SetPictureLayer",
        { number(layer), picture(image), number(x), number(y), number(keyColour), number(alpha), number(xStep),
            number(yStep) });
    Layer& l = use(layer);
    l.kind = image.isNull() ? QString() : QStringLiteral("Picture");
    l.picture = image;
    l.x = x;
    l.y = y;
    l.keyColour = keyColour;
    l.alpha = alpha;
    l.xStep = xStep;
    l.yStep = yStep;
}

void CadmerDouble::SetSequenceLayer(int layer, const QString& pattern, int x, int y, int keyColour, int alpha, int loop)
{
    record("SetSequenceLayer",
        { number(layer), text(pattern), number(x), number(y), number(keyColour), number(alpha), number(loop) });
    // The loop count has no place among the shared arguments, so it is set on the layer that use()
    // returns.
    use(layer, pattern.isEmpty() ? QString() : QStringLiteral("Sequence"), pattern, x, y, keyColour, alpha).loop = loop;
}

void CadmerDouble::SetWindowLayer(int layer, QWidget* w)
{
    record("SetWindowLayer", { number(layer), window(w) });
    Layer& l = use(layer);
    l.kind = w ? QStringLiteral("Window") : QString();
    l.window = w;
}

void CadmerDouble::SetLayerAlpha(int layer, int alpha)
{
    record("SetLayerAlpha", { number(layer), number(alpha) });
    // A layer not used before is made by this, with an alpha but no kind.
    use(layer).alpha = alpha;
}

void CadmerDouble::SetVideoRect(int x, int y, int width, int height)
{
    record("SetVideoRect", { number(x), number(y), number(width), number(height) });
    m_main.videoRect = QRect(x, y, width, height);
}

void CadmerDouble::GetAudioLevels(int& left, int& right)
{
    record("GetAudioLevels", {});
    left = m_levels.first;
    right = m_levels.second;
}

void CadmerDouble::SetMediaLayer(int layer, const QString& file, int x, int y, int keyColour, int alpha, int loop)
{
    record("SetMediaLayer",
        { number(layer), text(file), number(x), number(y), number(keyColour), number(alpha), number(loop) });
    use(layer, file.isEmpty() ? QString() : QStringLiteral("Media"), file, x, y, keyColour, alpha).loop = loop;
}

void CadmerDouble::SetLayerRect(int layer, int x, int y, int width, int height, int sourceWidth, int sourceHeight)
{
    record("SetLayerRect",
        { number(layer), number(x), number(y), number(width), number(height), number(sourceWidth),
            number(sourceHeight) });
    Layer& l = use(layer);
    l.x = x;
    l.y = y;
    // -1 keeps the size set before: a width of 360 with a height of -1 changes the width alone.
    // The source size has no such rule and is overwritten each time.
    if (width != -1) l.width = width;
    if (height != -1) l.height = height;
    l.sourceWidth = sourceWidth;
    l.sourceHeight = sourceHeight;
}

void CadmerDouble::SetChromaKey(int layer, int keyColour, int tolerance)
{
    record("SetChromaKey", { number(layer), number(keyColour), number(tolerance) });
    // Layer -1 means the main picture, whose key is held in m_main; returning here keeps a layer
    // -1 from being made.
    if (layer == -1) {
        m_main.keyColour = keyColour;
        m_main.tolerance = tolerance;
        return;
    }
    Layer& l = use(layer);
    l.chromaColour = keyColour;
    l.chromaTolerance = tolerance;
}

void CadmerDouble::LayerCommand(int layer, const QString& command, double value, int r1, int r2, int r3, int r4,
    int r5, int r6, int r7, int r8)
{
    record("LayerCommand",
        { number(layer), text(command), number(value), number(r1), number(r2), number(r3), number(r4), number(r5),
            number(r6), number(r7), number(r8) });
    Layer& l = use(layer);
    // Only the last command and its value are kept on the layer; earlier ones, and r1 to r8, are
    // found in the recorded lines alone.
    l.command = command;
    l.commandValue = value;
}

void CadmerDouble::Close()
{
    record("Close", {});
    // Puts the whole main state back to its defaults, video rectangle and key colour included.
    // Layers, properties and the position are left alone.
    m_main = Main();
}

void CadmerDouble::StartCapture(int card, int input, int width, int height, int audioCard, int flags)
{
    record("StartCapture",
        { number(card), number(input), number(width), number(height), number(audioCard), number(flags) });
    // Card 0, input 1, 720 by 576 and audio card 2 give "0;1;720;576;2". The flags are only in the
    // recorded line, and a source opened before stays set.
    m_main.capture = QStringLiteral("%1;%2;%3;%4;%5").arg(card).arg(input).arg(width).arg(height).arg(audioCard);
}

void CadmerDouble::SetCaptureLayer(int layer, int card, int input, int width, int height, int x, int y,
    int keyColour, int alpha, int r1, int r2, int r3, int r4)
{
    record("SetCaptureLayer",
        { number(layer), number(card), number(input), number(width), number(height), number(x), number(y),
            number(keyColour), number(alpha), number(r1), number(r2), number(r3), number(r4) });
    // Four parts here, without the audio card that StartCapture adds as a fifth.
    const QString device = QStringLiteral("%1;%2;%3;%4").arg(card).arg(input).arg(width).arg(height);
    // A negative card empties the layer's kind and source, but its place, key colour and alpha are
    // still taken over.
    if (card < 0) use(layer, QString(), QString(), x, y, keyColour, alpha);
    else use(layer, QStringLiteral("Capture"), device, x, y, keyColour, alpha);
}

void CadmerDouble::SetLayerPreviewWindow(int layer, QWidget* w)
{
    record("SetLayerPreviewWindow", { number(layer), window(w) });
    use(layer).preview = w;
}

QString CadmerDouble::DeviceList(int kind)
{
    record("DeviceList", { number(kind) });
    // A kind with no list set answers with an error text as its value; nothing is raised.
    return m_devices.value(kind, QStringLiteral("Error: no device"));
}

void CadmerDouble::StartStreamServer(int port, const QString& profile)
{
    // Like the recording and the push below, this only leaves its line: no port is opened, no file
    // written and no state changed.
    record("StartStreamServer", { number(port), text(profile) });
}

void CadmerDouble::StartRecording(const QString& target, const QString& option1, const QString& option2)
{
    record("StartRecording", { text(target), text(option1), text(option2) });
}

void CadmerDouble::StartStreamPush(
    const QString& server, const QString& option1, const QString& option2, const QString& profile)
{
    record("StartStreamPush", { text(server), text(option1), text(option2), text(profile) });
}
