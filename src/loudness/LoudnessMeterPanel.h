#pragma once

#include "loudness/OutputLoudnessMeter.h"

#include <QWidget>
#include <functional>

// The operator's loudness meter: the output's momentary and short-term
// loudness and the entry's integrated loudness so far, as numbers and a bar
// with the target marked. It is told when the meter's figures change and
// repaints only then: at rest (a pause, silence) it costs the UI thread
// nothing. "—" stands where there is no reading.
class LoudnessMeterPanel : public QWidget {
    Q_OBJECT

public:
    using Source = std::function<OutputLoudnessMeter::Reading()>;
    explicit LoudnessMeterPanel(Source source, QWidget* parent = nullptr);

    // The figures as shown now.
    OutputLoudnessMeter::Reading shown() const { return m_shown; }
    QString text() const;
    // Reads the meter, and repaints where what it shows has changed.
    void figuresChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Source m_source;
    OutputLoudnessMeter::Reading m_shown;
};
