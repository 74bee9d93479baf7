#pragma once

#include <QTextEdit>

// The program's rich-text box: a text edit whose content is read and written
// as RTF, with the selection members the editors and the colour picker use.
// Positions count characters from 0, a paragraph end counting as one.
class RichTextBox : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(qint32 SelColor READ SelColor WRITE setSelColor)
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)

public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString TextRTF() const;
    void setTextRTF(const QString& rtf);
    int SelStart() const;
    // Puts the caret at `start`; nothing stays selected.
    void setSelStart(int start);
    int SelLength() const;
    // Selects `length` characters from the selection start.
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection (or inserts at the caret) with `text`.
    void setSelText(const QString& text);
    // 0x00BBGGRR; the colour at the selection start.
    qint32 SelColor() const;
    void setSelColor(qint32 color);
    qint32 BackColor() const;
    void setBackColor(qint32 color);
};
