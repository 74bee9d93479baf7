#pragma once

#include <QHash>
#include <QStaticText>
#include <QWidget>

// A line of text rewritten every second (a clock, a count), shown as a label
// shows it: at the left, centred in height. A new text repaints only the
// characters that changed, each drawn from its layout made once.
class ClockLabel : public QWidget {
public:
    // Sized, as a label would be, for `widest`, its widest text.
    explicit ClockLabel(const QString& widest, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText({}); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the characters from `from` on lie, in a text.
    QRect spanOf(const QString& text, qsizetype from) const;
    int baselineTop() const;

    QString m_widest;
    QString m_text;
    QHash<QChar, QStaticText> m_characters;
};
