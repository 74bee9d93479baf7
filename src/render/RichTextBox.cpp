/*
 * Gives a QTextEdit its text as RTF and its selection and colours as plain numbers. RTF goes
 * through RichText both ways; the selection setters change a copy of the text cursor, which takes
 * effect only when setTextCursor() hands it back. Setting the start drops the selection, so the
 * start must be set before the length.
 */
#include "RichTextBox.h"

#include "RichText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {
// Red sits in the lowest byte: 255 is pure red, 16711680 pure blue.
QColor fromBgr(qint32 c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
qint32 toBgr(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }
}

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
}

QString RichTextBox::TextRTF() const { return RichText::toRtf(*document()); }

void RichTextBox::setTextRTF(const QString& rtf) { RichText::fromRtf(*document(), rtf); }

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    // characterCount() includes the final paragraph end, so "abc" counts 4 and the last caret
    // position is 3.
    cursor.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(length, 0), 0, document()->characterCount() - 1),
        QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, '\n');
    return text;
}

void RichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

qint32 RichTextBox::SelColor() const
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.selectionStart());
    // charFormat() describes the character before the cursor, so the cursor steps over the first
    // selected one.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat f = cursor.charFormat();
    return toBgr(
        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : palette().text().color());
}

void RichTextBox::setSelColor(qint32 color)
{
    QTextCharFormat f;
    f.setForeground(fromBgr(color));
    mergeCurrentCharFormat(f);
}

qint32 RichTextBox::BackColor() const { return toBgr(palette().base().color()); }

void RichTextBox::setBackColor(qint32 color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, fromBgr(color));
    setPalette(p);
}
