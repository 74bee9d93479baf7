#pragma once

#include <QHash>
#include <QStaticText>
#include <QWidget>

// A line of text rewritten every second (a clock, a count), shown as a label
// shows it: at the left, centred in height. A new text repaints only the
// characters that changed, each drawn from its layout and advance made once.
// Set opaque (Qt::WA_OpaquePaintEvent), it fills its background itself, in
// the same paint, and nothing behind it is painted again.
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
    struct Character {
        QStaticText layout;
        qreal advance;
    };
    // The character's layout and advance, made at its first use in this font.
    const Character& character(QChar c);
    // Where the characters from `from` on lie, in a text.
    QRect spanOf(const QString& text, qsizetype from);
    int baselineTop() const;

    QString m_widest;
    QString m_text;
    QHash<QChar, Character> m_characters;
    int m_fontHeight = -1;
};
