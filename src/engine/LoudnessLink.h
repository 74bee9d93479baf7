#pragma once

#include <QString>

// The channel's loudness: each entry's measured loudness, the gain it plays
// at and what it measured on air, kept in the loudness log.
class LoudnessLink {
public:
    static constexpr const char* Tag = "LDLINK";
    virtual ~LoudnessLink() = default;

    // An entry's media (a Windows path) went on air; `title` names it in the loudness log.
    virtual void entryOnAir(const QString& file, const QString& title) = 0;
};
