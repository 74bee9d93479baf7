#pragma once

#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include "support/ServeUntil.h"

// Short media files made with ffmpeg for the player tests, once per program.
class CadmerTestMedia {
public:
    static CadmerTestMedia& instance();

    // testsrc with a sine tone, 25 fps, `seconds` long, 160x120 unless given.
    QString clip(double seconds, const QString& size = QStringLiteral("160x120"));
    // A toned clip of `id` (support/TonedClip.h), 160x120.
    QString toned(int id);
    // A picture of one colour.
    QString picture(const QColor& colour, int width = 160, int height = 120);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The players' options of the tests again, after a test set others.
    void useTestOptions();

private:
    CadmerTestMedia();
    QTemporaryDir m_dir;
};
