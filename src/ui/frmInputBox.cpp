/*
 * Asks for one line of text through a single shared dialog and routes the answer by code. Ask
 * stores the request's code in a hidden label; OK scans the table of codes and hands the typed
 * text to ReplyRoutes when a row matches. The dialog closes after the scan, unless a reply has
 * already destroyed it.
 */
#include "frmInputBox.h"

#include "DialogLook.h"
#include "Twips.h"
#include "platform/ErrorReport.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct InputRow {
    const char16_t* code;
    // The reply asks a yes/no question at once; the input dialog moves out of its way.
    bool movesUp;
};

// The order matters to OK: it scans forward once, so a code put in place by a reply is acted on in
// the same pass only if its row comes later.
constexpr InputRow inputRows[] = {
    { u"GN", false },
    { u"FN", false },
    { u"DA", false },
    { u"NA", false },
    { u"ED", true },
    { u"ES", true },
    { u"CD", true },
    { u"EX", false },
    // The operator window's rename of an entry's media file (key R).
    { u"RN", false },
};
}

void frmInputBox::Ask(const DialogHost::Request& request)
{
    frmInputBox* dialog = instance();
    dialog->setWindowTitle(request.caption);
    dialog->lblInstruction->setText(request.text);
    dialog->lblCode->setText(request.code);
    dialog->bringToFront();
}

frmInputBox::frmInputBox()
    : SharedDialog(5295, 1770, Placement::TopMostNoTaskbar)
{
    setWindowTitle(QStringLiteral("File Name"));
    lblInstruction = new QLabel(QStringLiteral("Enter the File Name to save as :"), this);
    lblInstruction->setTextFormat(Qt::PlainText);

    Text1 = new QLineEdit(this);
    Text1->setFixedWidth(twips(4575));
    Text1->setFont(dialogFont());

    // Carries the request's code from Ask to OK. The initial "0" matches no row, so OK would then
    // close without running a reply.
    lblCode = new QLabel(QStringLiteral("0"), this);
    lblCode->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    setCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmInputBox::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstruction);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
}

void frmInputBox::cmdOK_Click()
{
    if (Vb::Trim(Text1->text()).isEmpty()) return;
    // A reply can destroy the dialog. This pointer then turns null, and the loop stops before it
    // touches a member.
    QPointer<frmInputBox> self(this);
    // Each row reads the code afresh: a reply may have put a new request here.
    for (const InputRow& row : inputRows) {
        if (!self) return;
        const QString code = QString::fromUtf16(row.code);
        if (lblCode->text() != code) continue;
        if (row.movesUp) move(x(), y() - twips(2000));
        QString text = Text1->text();
        ErrorReport::trap(QStringLiteral("INPUT"), [&] { ReplyRoutes::runInput(code, text); });
    }
    if (self) close();
}
