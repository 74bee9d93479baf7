#include "InfoLineText.h"

#include "InfoLineSettings.h"
#include "NewsOverlaySettings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/frmPlay.h"
#include "frmEditRTFNews.h"
#include "platform/MessageSink.h"
#include "render/RichTextBox.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <memory>

namespace {

constexpr qint32 White = 0xFFFFFF;
// The message a line without one of its own, or with a headline first, gets.
const QString NewMessage = QStringLiteral("NEWS");

// The width the message's text takes on the line, unwrapped.
double measuredWidth(frmEditRTFNews& editor)
{
    if (editor.chkUnicode->isChecked()) return QFontMetricsF(editor.txtUNICODE->font()).horizontalAdvance(editor.txtUNICODE->text());
    const std::unique_ptr<QTextDocument> laidOut(editor.RichTextBox1->document()->clone());
    laidOut->setDocumentMargin(0);
    laidOut->setTextWidth(-1);
    return laidOut->idealWidth();
}

// The text replaces the message's, in the format its first character has.
void putText(frmEditRTFNews& editor, const QString& text)
{
    if (editor.chkUnicode->isChecked()) {
        editor.txtUNICODE->setText(text);
        return;
    }
    if (editor.RichTextBox1->document()->isEmpty()) {
        editor.RichTextBox1->insertPlainText(text);
        return;
    }
    QTextCursor all(editor.RichTextBox1->document());
    all.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = all.charFormat();
    all.select(QTextCursor::Document);
    all.insertText(text, format);
}

// The line's first message when the editor can write its text; a new one as
// Make New starts it otherwise.
bool opensOnItsText(frmEditRTFNews& editor)
{
    const QString kind = editor.FileNameToSaveAs.section(u'.', -1).toUpper();
    return kind == u"RTF" || kind == u"UTF";
}

}

InfoLineText::Result InfoLineText::set(int line, const QString& text)
{
    if (line < 1 || line > 4 || text.trimmed().isEmpty() || text.size() > MostCharacters || text.contains(u'\n'))
        return { Result::Malformed,
            QStringLiteral("news takes {\"line\": 1-4, \"text\": \"...\"}, one line of at most %1 characters").arg(MostCharacters) };

    frmEditRTFNews editor;
    editor.Form_Load();
    editor.openForLine(line);
    const bool replace = opensOnItsText(editor);
    if (!replace) {
        editor.chkUnicode->setChecked(false);
        editor.RichTextBox1->clear();
        editor.cmbFont->setEditText(QStringLiteral("Arial"));
        editor.RichTextBox1->setSelColor(White);
    }
    putText(editor, text);
    editor.cmdClearEndPoint->click();
    editor.nudge(-int(std::ceil(measuredWidth(editor))) - Gap);
    editor.cmdSetEndPoint->click();
    // The editor tells why it did not save in a message, which is the reason.
    const qsizetype toldBefore = MessageSink::shown().size();
    if (replace)
        editor.Command1->click();
    else
        editor.SaveFilex(NewMessage);
    const QStringList& told = MessageSink::shown();
    if (told.size() > toldBefore) return { Result::NotSaved, told.mid(toldBefore).join(u'\n') };

    // A line that was not switched on is now, as its box in the news settings
    // window would switch it, and stays so at the next session.
    if (infoLineFields(line).show != 1 && !NewsOverlaySettings::switchLineOn(line))
        return { Result::NotSaved, QStringLiteral("News line %1 could not be switched on").arg(line) };
    start(line);
    return {};
}

void InfoLineText::start(int line)
{
    frmPlay* output = frmPlay::loaded();
    if (!output) return;
    if (QWidget* picture = output->picInfoLine[size_t(line - 1)]) {
        picture->setVisible(true);
        picture->move(output->width(), picture->y());
    }
    Links::call(&NewsLink::RefreshInfoLines);
    Links::call(&OperatorLink::setStartStopInfoLinesCaption, QStringLiteral("Stop"));
    Links::call(&NewsLink::tmrFlashNews_START, line - 1);
}
