/*
 * Turns what the operator typed into an OutputTarget, and a target into the encoder's command
 * line. recording() and push() check their text and raise an error rather than return a half-valid
 * target; server() and ownOutputs() build theirs from fixed values and the caller's arguments.
 * encoderArguments() then chooses inputs and codecs by kind and muxer, and shown() gives the form
 * for the log. The loopback device is the one piece of shared state, and recording() reads it at
 * each call.
 */
#include "OutputTarget.h"

#include "Cadmer.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace OutputTargets {

namespace {

QString& device()
{
    static QString path;
    return path;
}

// Refuses empty text, more than 1024 characters, spaces and control characters anywhere, and a
// leading dash, which would read like a command-line option.
bool plainText(const QString& text)
{
    for (QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    return !text.isEmpty() && text.size() <= 1024 && !text.startsWith(u'-');
}

// Never returns, so push() can go on after each check as if it had passed.
[[noreturn]] void refuse(const QString& server)
{
    raiseError(Err::InvalidCall, QStringLiteral("Not an address to push the stream to: ") + server);
}

}

OutputTarget recording(const QString& target)
{
    // Tested before the text is taken as a path, in any letter case: a file named just "vir" needs
    // a folder in front of it.
    if (target.compare(QStringLiteral("VIR"), Qt::CaseInsensitive) == 0) {
        const QString camera = device();
        if (camera.isEmpty())
            raiseError(Err::DeviceUnavailable,
                QStringLiteral(
                    "There is no virtual camera: set VirtualCameraDevice to a V4L2 loopback device"));
        if (!QFileInfo::exists(camera))
            raiseError(Err::DeviceUnavailable, QStringLiteral("There is no virtual camera ") + camera);
        return { OutputTarget::Kind::Camera, QStringLiteral("v4l2"), camera };
    }
    if (target.trimmed().isEmpty()) raiseError(Err::InvalidCall, QStringLiteral("No file to record to"));
    const QFileInfo file(Cadmer::localPath(target));
    // Only the folder must exist, the file itself need not.
    if (!file.absoluteDir().exists())
        raiseError(Err::PathNotFound, QStringLiteral("No such folder to record to: ") + file.absolutePath());
    // "file:" keeps a path that looks like a protocol a path.
    return { OutputTarget::Kind::File, QStringLiteral("mpegts"),
        QStringLiteral("file:") + file.absoluteFilePath() };
}

OutputTarget push(const QString& server)
{
    const QString text = server.trimmed();
    if (!plainText(text)) refuse(server);
    if (text.contains(QStringLiteral("://"))) {
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        static const QStringList allowed { "udp", "tcp", "srt", "rtmp" };
        // port(1) answers 1 where the URL names no port, so a missing port passes and an explicit
        // 0 is refused.
        if (!url.isValid() || !allowed.contains(scheme) || url.host().isEmpty() || url.port(1) < 1)
            refuse(server);
        // The address only: options in the query would reach the encoder and could
        // make it listen for connections (tcp "listen", srt "mode=listener").
        QUrl target;
        target.setScheme(scheme);
        target.setHost(url.host());
        // port() is -1 when none was given, which setPort() takes as no port.
        target.setPort(url.port());
        // RTMP carries its application and stream key in the path; for the other schemes the path
        // is dropped.
        if (scheme == u"rtmp") target.setPath(url.path());
        QString address = target.toString(QUrl::FullyEncoded);
        // 1316 bytes are seven whole MPEG-TS packets of 188 bytes.
        if (scheme == u"udp") address += QStringLiteral("?pkt_size=1316");
        if (scheme == u"srt") address += QStringLiteral("?mode=caller");
        return { OutputTarget::Kind::Push,
            scheme == u"rtmp" ? QStringLiteral("flv") : QStringLiteral("mpegts"), address };
    }
    // An IPv6 address needs its brackets, or its colons could not be told from the port's. A name
    // starts and ends with a letter or digit.
    static const QRegularExpression hostPort(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = hostPort.match(text);
    if (!match.hasMatch()) refuse(server);
    // "studio:7000" gives port 7000, and "studio" alone gives DefaultPushPort. Five digits can
    // still say 99999, so the range is checked next.
    const int port = match.captured(2).isEmpty() ? DefaultPushPort : match.captured(2).toInt();
    if (port < 1 || port > 65535) refuse(server);
    return { OutputTarget::Kind::Push, QStringLiteral("mpegts"),
        QStringLiteral("udp://") + match.captured(1) + u':' + QString::number(port)
            + QStringLiteral("?pkt_size=1316") };
}

OutputTarget server()
{
    return { OutputTarget::Kind::Server, QStringLiteral("mpegts"), QStringLiteral("pipe:1") };
}

OutputTarget ownOutputs(QStringList arguments, std::vector<int> descriptors)
{
    OutputTarget target { OutputTarget::Kind::Outputs, QStringLiteral("mpegts"), QStringLiteral("pipe:4") };
    target.outputArguments = std::move(arguments);
    // Only the numbers are kept: nothing here opens or closes the descriptors.
    target.outputDescriptors = std::move(descriptors);
    return target;
}

void setLoopbackDevice(const QString& path) { device() = path.trimmed(); }

QString loopbackDevice() { return device(); }

QStringList encoderArguments(const OutputTarget& target, QSize frameSize, int framesPerSecond)
{
    const QString rate = QString::number(framesPerSecond);
    // ffmpeg applies options to the input or output that follows them, so the order of this list
    // is part of its meaning. The frames come first and are input 0.
    QStringList args { "-hide_banner", "-nostats", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgr0",
        "-video_size", QString::number(frameSize.width()) + u'x' + QString::number(frameSize.height()),
        "-framerate", rate, "-i", "pipe:0" };
    if (target.kind == OutputTarget::Kind::Camera) {
        // The camera gets no sound input, and the encoder writes to the device itself.
        args << "-map" << "0:v" << "-pix_fmt" << "yuv420p" << "-f" << target.muxer << target.url;
        return args;
    }
    // Second in the list, which makes it the input that "1:a" maps below.
    const QStringList soundInput { "-thread_queue_size", "64", "-f", "s16le", "-ar", "48000", "-ac", "2", "-i",
        "pipe:" + QString::number(SoundInput) };
    if (target.kind == OutputTarget::Kind::Outputs) return args + soundInput + target.outputArguments;
    // The pictures' own bit rate, about a tenth of a bit per pixel.
    const qint64 maxRate = qint64(frameSize.width()) * frameSize.height() * framesPerSecond / 10;
    // At 1920x1080 and 25 frames a second maxRate is 5184000 bits a second, and the buffer holds
    // two seconds of it. The key frame interval is then 50 frames, so someone who joins midway
    // waits about two seconds at most for a picture to start from.
    args << soundInput << QStringList { "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-preset",
        "veryfast", "-tune", "zerolatency", "-pix_fmt", "yuv420p", "-g", QString::number(framesPerSecond * 2),
        "-crf", "23", "-maxrate", QString::number(maxRate), "-bufsize", QString::number(maxRate * 2), "-c:a",
        "aac", "-b:a", "128k", "-ar", "48000", "-ac", "2", "-f", target.muxer };
    // A stream has no end to seek back to.
    if (target.muxer == u"flv") args << "-flvflags" << "no_duration_filesize";
    // Not target.url: File, Push and Server targets all leave through standard output.
    args << "pipe:1";
    return args;
}

QString shown(const OutputTarget& target)
{
    // push() stores the scheme in lower case, so this test finds its RTMP targets.
    if (!target.url.startsWith(QStringLiteral("rtmp:"))) return target.url;
    // rtmp://host[:port]/app/key: everything after the application may be the key.
    QUrl url(target.url);
    const QStringList path = url.path().split(u'/', Qt::SkipEmptyParts);
    // "/live/key" is shown as "/live/...". A lone part may itself be the key, so "/key" becomes
    // "/...".
    if (!path.isEmpty()) url.setPath(path.size() > 1 ? u'/' + path.first() + QStringLiteral("/...") : QStringLiteral("/..."));
    return url.toString(QUrl::FullyEncoded);
}

}
