/*
 * Asks for a new strip ad's name and passes it on to the ad library's new-ad step. OK checks the
 * name, loads the builder window and resets its text controls, records the text file name in the
 * shared ad requests, and then calls the step. A refused name, a missing step or a name already
 * taken ends the handler early and leaves this window open for another try. On success the builder
 * is brought to the front and this window closes.
 */
#include "frmMakeAdLine.h"

#include "AdRequests.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "platform/ErrorTrap.h"
#include "render/RichTextBox.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "schedule/ScheduleWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmMakeAdLine::frmMakeAdLine()
{
    setObjectName(QStringLiteral("frmMakeAdLine"));
    auto* layout = new QGridLayout(this);
    Label6 = new QLabel(QStringLiteral("File Name : "), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Frame1 = new QGroupBox(QStringLiteral("Script Format"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* formats = new QVBoxLayout(Frame1);
    optRTF = new QRadioButton(QStringLiteral("RTF"), Frame1);
    optRTF->setObjectName(QStringLiteral("optRTF"));
    optRTF->setChecked(true);
    optUTF = new QRadioButton(QStringLiteral("UTF"), Frame1);
    optUTF->setObjectName(QStringLiteral("optUTF"));
    formats->addWidget(optRTF);
    formats->addWidget(optUTF);
    // The format choice is neither shown nor read by the OK handler, which unticks the builder's
    // UTF box itself.
    Frame1->setEnabled(false);
    Frame1->hide();
    layout->addWidget(Label6, 0, 0);
    layout->addWidget(txtName, 0, 1, 1, 2);
    layout->addWidget(Command1, 1, 1);
    layout->addWidget(Command2, 1, 2);
    layout->addWidget(Frame1, 2, 0, 1, 3);
    ScheduleWindows::dress(this, QStringLiteral("Make New Scroll"), ScheduleWindows::NoCloseBox, Command2,
        QStringLiteral("\\ad-MakeAdLine"));
    setFixedSize(360, 100);
    setAttribute(Qt::WA_DeleteOnClose); // each opening starts afresh

    ErrorTrap::connect(Command1, &QPushButton::clicked, this,
        QStringLiteral("Error when making a New Ad MAL"), [this] { Command1_Click(); });
    // Qt's default button answers Enter inside a QDialog. This window is a plain QWidget, so Enter
    // in the name box is connected to OK by hand.
    connect(txtName, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmMakeAdLine::Form_Load() { txtName->setFocus(); }

void frmMakeAdLine::Command1_Click()
{
    // The name is taken as typed, blanks included; only a blank name is refused.
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter File Name"));
        txtName->setFocus();
        return;
    }
    // It becomes the ad's file names in the ads folder: a bare name only.
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(
            QStringLiteral("An Ad filename cannot hold \\ / : or control characters... please try again with "
                           "a different Ad filename"));
        txtName->setFocus();
        return;
    }

    // A new ad's text is rich text: white on black, Arial.
    auto* builder = Forms::load<frmMakeAds>(frmMakeAds::WindowName);
    // Without a builder there is nothing to prepare, so the handler ends before any request is
    // recorded.
    if (!builder) return;
    builder->chkUnicode->setChecked(false);
    builder->cmbFont->setCurrentText(QStringLiteral("Arial"));
    for (RichTextBox* box : { builder->RichTextBox1, builder->RichTextBox2 }) {
        box->setBackColor(0);
        box->setSelColor(0xFFFFFF);
    }
    // Keeps the horizontal place and moves the preview text back to the top of its container.
    builder->RichTextBox2->move(builder->RichTextBox2->x(), 0);
    builder->RichTextBox1->setVisible(true);

    // The name "Sale" becomes "Sale.MT" here; the step below gets both forms.
    const QString textFile = name + QStringLiteral(".MT");
    builder->FileNameToSaveAs = textFile;
    builder->lblAdname->setText(textFile);
    // Matches the low end of the builder's font size slider, which runs from 4 to 72.
    builder->lblFontSize->setText(QStringLiteral("4"));
    for (QWidget* control : { static_cast<QWidget*>(builder->RichTextBox1),
             static_cast<QWidget*>(builder->Command13), static_cast<QWidget*>(builder->Command1) })
        control->setEnabled(true);
    AdRequests& requests = AdRequests::get();
    // The builder's Form_Load copies this value into FileNameToSaveAs, so a builder loaded afresh
    // by the step still gets the new name. It therefore has to be set before the step runs.
    requests.AdTextFileName = textFile;

    // The step is a callable that may be unset, so it is tested before the call.
    if (!requests.GoaheadNF) {
        SharedHelpers::ShowMessage(
            QStringLiteral("New ads are made from the ad library... please open it and try again"));
        return;
    }
    // The library's step says when the name is taken; this window then stays open.
    if (requests.GoaheadNF(textFile, name)) return;
    // The step may have loaded the builder afresh: find it again.
    if (auto* shown = Forms::find<frmMakeAds>(frmMakeAds::WindowName)) {
        shown->show();
        shown->raise();
    }
    // WA_DeleteOnClose deletes the window after this, so no later code may count on it or its
    // controls.
    close();
}
