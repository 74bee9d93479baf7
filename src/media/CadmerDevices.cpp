/*
 * Lists the video and audio capture inputs, each as a name and a source for the player, read from
 * the system on each call. A table given to setTable replaces that lookup for its kind until
 * clearTables is called. listText joins the names in the order of the list, so a name's position
 * in the text is the device's position in the list.
 */
#include "CadmerDevices.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
bool canCapture(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    v4l2_capability caps {};
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    // The general capabilities cover the whole device, device_caps only this node; without the
    // distinction a camera's metadata node would pass as an input.
    const quint32 mask = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return ok && (mask & V4L2_CAP_VIDEO_CAPTURE);
}

std::optional<QList<CadmerDevices::Device>>& table(int kind)
{
    // An unset table means that the system is asked; one that is set but empty means that there
    // are no devices.
    static std::optional<QList<CadmerDevices::Device>> tables[2];
    return tables[kind == 0 ? 0 : 1];
}

QString readLine(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}
}

void CadmerDevices::setTable(int kind, const QList<Device>& devices) { table(kind) = devices; }

void CadmerDevices::clearTables()
{
    table(0).reset();
    table(1).reset();
}

QList<CadmerDevices::Device> CadmerDevices::videoInputs()
{
    if (table(0)) return *table(0);
    QStringList nodes = QDir("/sys/class/video4linux").entryList({ "video*" }, QDir::Dirs | QDir::System);
    // Plain text order would put video10 before video2 and so shift the positions.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(nodes.begin(), nodes.end(), numeric);
    QList<Device> devices;
    for (const QString& node : nodes) {
        const QString path = "/dev/" + node;
        if (!canCapture(path)) continue;
        const QString name = readLine("/sys/class/video4linux/" + node + "/name");
        devices.append({ name.isEmpty() ? node : name, "av://v4l2:" + path });
    }
    return devices;
}

QList<CadmerDevices::Device> CadmerDevices::audioInputs()
{
    if (table(1)) return *table(1);
    // Lines like "01-00: USB Audio : USB Audio : capture 1".
    QFile pcm("/proc/asound/pcm");
    QList<Device> devices;
    if (!pcm.open(QIODevice::ReadOnly)) return devices;
    static const QRegularExpression line(R"(^(\d+)-(\d+):\s*([^:]*):.*capture)");
    for (const QByteArray& raw : pcm.readAll().split('\n')) {
        const auto match = line.match(QString::fromUtf8(raw));
        if (!match.hasMatch()) continue;
        // The sample line above gives the name "USB Audio" and a source ending in hw:1,0, as toInt
        // drops the leading zeros of 01 and 00.
        devices.append({ match.captured(3).trimmed(),
            QStringLiteral("av://alsa:hw:%1,%2").arg(match.captured(1).toInt()).arg(match.captured(2).toInt()) });
    }
    return devices;
}

QString CadmerDevices::listText(const QList<Device>& devices)
{
    if (devices.isEmpty()) return QStringLiteral("Error: no device found");
    QString text;
    for (const Device& device : devices)
        text += QString(device.name).replace(';', ',') + ';'; // a name never splits the list
    return text;
}
