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
// Tests stand sources (av://lavfi:...) in for devices: while a table is set
// it is the device list of its kind (0 video, 1 audio); clearTables() goes
// back to the machine's devices.
void setTable(int kind, const QList<Device>& devices);
void clearTables();
// Each name followed by ";", or a text starting "Error" when there is none.
QString listText(const QList<Device>& devices);
}
