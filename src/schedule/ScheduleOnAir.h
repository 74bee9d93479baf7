#pragma once

#include "engine/ScheduleLink.h"

#include <memory>

class TimeBasedSession;

// The schedule as the output window sees it: the time-based session.
class ScheduleOnAir : public ScheduleLink {
public:
    ScheduleOnAir();
    ~ScheduleOnAir() override;

    QString CurrentScheduledList() override;
    void TBPLout() override;
    void ContinueWhatever() override;
    void armBackIn(qint32 countdown, qint32 remaining) override;
    void sessionStopped() override;
    int BackInShowing() override;

    TimeBasedSession& session() { return *m_session; }

private:
    std::unique_ptr<TimeBasedSession> m_session;
};
