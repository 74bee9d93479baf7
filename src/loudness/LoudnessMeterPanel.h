#pragma once

#include "loudness/OutputLoudnessMeter.h"

#include <QTimer>
#include <QWidget>
#include <functional>

// The operator's loudness meter: the output's momentary and short-term
// loudness and the entry's integrated loudness so far, as numbers and a bar
// with the target marked. It reads the meter ten times a second while it
// shows, and not at all while it does not.
class LoudnessMeterPanel : public QWidget {
    Q_OBJECT

public:
    using Source = std::function<OutputLoudnessMeter::Reading()>;
    explicit LoudnessMeterPanel(Source source, QWidget* parent = nullptr);

    static constexpr int UpdatesPerSecond = 10;
    // The figures as shown now.
    OutputLoudnessMeter::Reading shown() const { return m_shown; }
    QString text() const;
    // Reads the meter and repaints (the timer's tick).
    void tmrMeter_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Source m_source;
    QTimer* tmrMeter;
    OutputLoudnessMeter::Reading m_shown;
};
