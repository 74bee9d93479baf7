#pragma once

#include <QString>

class Cadmer;

// The "back in" counter at the end of an ad break: after `BackInCountdown`
// seconds it shows the last `BackInRemaining` - 1 seconds of the break as
// MM:SS on the now/next layers, then takes itself off. One tick a second.
class BackInCounter {
public:
    // Arms the counter for a break of `seconds` when the margin setting asks
    // for one; false when the break is too short or the margin is 0.
    bool armForBreak(long long seconds);
    void arm(qint32 countdown, qint32 remaining);
    // One second of the counter; false once it has taken itself off.
    bool tick(Cadmer& player);
    // Takes a showing counter off at once (the session stops).
    void clear(Cadmer* player);

    qint32 BackInCountdown = 0;
    qint32 BackInRemaining = 0;
    bool BackInShowing = false;

private:
    QString m_pattern; // the background pictures found by an earlier counter
};
