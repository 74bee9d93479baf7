#pragma once

#include <QList>
#include <QString>

// The capture inputs the player can open, in the order DeviceList reports them.
namespace CadmerDevices {
struct Device {
    QString name;
    QString address; // what mpv opens: av://v4l2:/dev/videoN or av://alsa:hw:C,D
};

QList<Device> videoInputs();
QList<Device> audioInputs();
// Each name followed by ";", or a text starting "Error" when there is none.
QString listText(const QList<Device>& devices);
}
