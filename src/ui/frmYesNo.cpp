/*
 * Puts a question in one shared dialog and routes the answer by a code. Ask writes the code into a
 * hidden label; the button handlers read it back and hand it to ReplyRoutes with the answer, so
 * the label is the link between question and reply. The reply runs before the dialog closes.
 */
#include "frmYesNo.h"

#include "DialogLook.h"
#include "platform/ErrorReport.h"
#include "platform/SharedHelpers.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qint32 AnswerYes = 6;
constexpr qint32 AnswerNo = 7;

// Codes whose asker hears a No as well as a Yes.
bool hearsNo(const QString& code) { return code == u"5" || code == u"6"; }
}

// Text and code are replaced together before the dialog comes to the front, so an answer goes to
// the question on view.
void frmYesNo::Ask(const DialogHost::Request& request)
{
    frmYesNo* dialog = instance();
    dialog->setWindowTitle(request.caption);
    dialog->lblInstruction->setText(request.text);
    dialog->lblCode->setText(request.code);
    dialog->bringToFront();
}

frmYesNo::frmYesNo()
    : SharedDialog(4590, 2925, Placement::TopMostNoTaskbar)
{
    Frame1 = new QFrame(this);
    lblInstruction = addMessageLabel(Frame1, 3855, 1815);

    lblCode = new QLabel(QStringLiteral("0"), this);
    lblCode->hide();

    cmdYes = new QPushButton(QStringLiteral("Yes"), this);
    cmdNo = new QPushButton(QStringLiteral("No"), this);
    setCancelButton(cmdNo);
    connect(cmdYes, &QPushButton::clicked, this, &frmYesNo::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmYesNo::cmdNo_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
}

void frmYesNo::cmdYes_Click()
{
    const QString code = lblCode->text();
    // A failing reply is reported with its number; the question still closes.
    ErrorReport::trap(QStringLiteral("YESNO"), [&] {
        qint32 answer = AnswerYes;
        ReplyRoutes::runYesNo(code, answer);
    });
    close();
}

void frmYesNo::cmdNo_Click()
{
    const QString code = lblCode->text();
    // With any other code, such as the starting 0, no reply runs and the dialog just closes.
    if (hearsNo(code)) {
        ErrorReport::trap(QStringLiteral("YESNO"), [&] {
            qint32 answer = AnswerNo;
            ReplyRoutes::runYesNo(code, answer);
        });
    }
    close();
}

bool frmYesNo::event(QEvent* event)
{
    // No takes the focus at each activation, so a space bar pressed in haste does not answer Yes.
    if (event->type() == QEvent::WindowActivate) cmdNo->setFocus();
    return SharedDialog::event(event);
}
