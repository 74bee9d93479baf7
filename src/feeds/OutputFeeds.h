#pragma once

#include "engine/FeedsLink.h"

#include <QPointer>

class AdPlayReport;
class TelephoneRemote;

// What the output window asks of the feeds: the telephone line, the ad-play
// reports and the typed score bar.
class OutputFeeds : public FeedsLink {
public:
    ~OutputFeeds() override;

    void TapiStart() override;
    void OffTheLine() override;
    void reportAsRun(const QString& file, const QString& kind, const QString& duration) override;
    void tmrDCricket_Timer() override;
    int DirectScoresOnAir() override;

    // The program's one report (made on first use).
    AdPlayReport& report();
    // The remote of the output window on air; made when `create` is set.
    static TelephoneRemote* remote(bool create);

private:
    QPointer<AdPlayReport> m_report;
};
