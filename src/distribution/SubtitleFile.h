#pragma once

#include <QList>
#include <QString>
#include <optional>

// One caption of a clip, in the clip's own time.
struct Caption {
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text; // its lines, split by "\n"
};

// A clip's subtitle file beside it: <clip>.srt or <clip>.vtt (the clip's name
// with its extension replaced, or added), in UTF-8 or, where that does not
// read, Windows-1252.
namespace SubtitleFile {

// The subtitle file of `clip` (a local path), or empty when it has none.
QString beside(const QString& clip);

// The captions of a SubRip or WebVTT text, in order of their start; nothing
// when the text is damaged (a cue's timing that does not read, an end before
// its start, no cue at all).
std::optional<QList<Caption>> parse(const QByteArray& bytes);

// The file's captions; nothing when it is damaged or cannot be read.
std::optional<QList<Caption>> read(const QString& path);

}
