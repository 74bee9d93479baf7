#include "PlayLogDay.h"

#include "core/AppGlobals.h"
#include "core/StartUp.h"

#include <QDir>
#include <QFile>

PlayLogDay::PlayLogDay(int lines, const std::function<QByteArray(int)>& line)
{
    qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
    QDir().mkpath(dir.path() + "/drives/C/Pellior3/PlayLogs");
    StartUp::resetShared();
    App.DataFolder = "C:\\Pellior3";
    QFile log(dir.path() + "/drives/C/Pellior3/PlayLogs/16Jul2024.txt");
    log.open(QIODevice::WriteOnly);
    for (int i = 0; i < lines; ++i)
        log.write(line(i) + "\r\n");
}
