#include "OnAirNotices.h"

OnAirNotices& OnAirNotices::instance()
{
    static OnAirNotices notices;
    return notices;
}

void OnAirNotices::tellSessionStarted()
{
    tellQueueMovesOn();
    instance().m_lastFile.clear();
    emit instance().sessionStarted();
}

void OnAirNotices::tellSessionStopped()
{
    tellQueueMovesOn();
    emit instance().sessionStopped();
}

void OnAirNotices::tellEntryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at)
{
    tellQueueMovesOn();
    instance().m_lastFile = file.trimmed();
    emit instance().entryStarted(file, storedTime, spotAd, at);
}

void OnAirNotices::tellQueueRanOut()
{
    OnAirNotices& notices = instance();
    if (notices.m_queueRanOut) return;
    notices.m_queueRanOut = true;
    emit notices.queueRanOut(notices.m_lastFile);
}

void OnAirNotices::tellQueueMovesOn()
{
    OnAirNotices& notices = instance();
    if (!notices.m_queueRanOut) return;
    notices.m_queueRanOut = false;
    emit notices.queueRunOutEnded();
}
