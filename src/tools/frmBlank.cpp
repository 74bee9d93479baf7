/*
 * Turns typed hours and minutes into a duration in seconds and hands it to the operator window as
 * a BLANK or LIVE item. Session.BlankDialogMode picks the variant and is read again at load and at
 * OK. Each edit of a box recalculates the total; OK copies that total into frmMovieData, closes
 * the dialog and then enables the Add and Insert buttons there.
 */
#include "frmBlank.h"

#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "ui/Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

// A box's text as a whole number of at least two digits; empty and
// non-numeric text stay as typed.
QString twoDigits(const QString& text)
{
    // The value is rounded before it is padded, so 7 gives 07 and 7.6 gives 08. Two is a minimum
    // width: 123 stays 123.
    bool numeric = false;
    const double value = text.trimmed().toDouble(&numeric);
    if (!numeric) return text;
    return QStringLiteral("%1").arg(qint64(std::round(value)), 2, 10, QLatin1Char('0'));
}

// Plain decimal, no thousands separators and no exponent for any length an
// operator could type.
QString plainNumber(double value)
{
    // Whole values below 1e15 go through qint64, so 5400 is written as 5400; the others get up to
    // 15 significant digits.
    if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

}

frmBlank::frmBlank()
{
    Screenshot::attach(this, QStringLiteral("\\QD-blank"));
    auto* grid = new QGridLayout(this);
    txtHrs = new QLineEdit;
    txtMins = new QLineEdit;
    txtSecs = new QLineEdit(QStringLiteral("00"));
    txtTotal = new QLineEdit;
    txtTotal->setReadOnly(true);
    txtTotal->setToolTip(QStringLiteral("Automatically calculated duration"));
    auto* secsLabel = new QLabel(QStringLiteral("Seconds :"));
    secsLabel->hide();
    // The hidden box keeps its preset 00 and still takes part in RecalculateTotal.
    txtSecs->hide();
    grid->addWidget(new QLabel(QStringLiteral("Hours:")), 0, 0);
    grid->addWidget(txtHrs, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Minutes:")), 1, 0);
    grid->addWidget(txtMins, 1, 1);
    grid->addWidget(secsLabel, 2, 0);
    grid->addWidget(txtSecs, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total:")), 3, 0);
    grid->addWidget(txtTotal, 3, 1);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"));
    grid->addWidget(cmdOK, 4, 0);
    grid->addWidget(cmdCancel, 4, 1);
    for (QLineEdit* box : { txtHrs, txtMins, txtSecs })
        ErrorTrap::connect(
            box, &QLineEdit::textChanged, this, QStringLiteral("Blank"), [this] { RecalculateTotal(); });
    ErrorTrap::connect(
        cmdOK, &QPushButton::clicked, this, QStringLiteral("Blank"), [this] { cmdOK_Click(); });
    ErrorTrap::connect(cmdCancel, &QPushButton::clicked, this, QStringLiteral("Blank"), [this] { close(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

bool frmBlank::blankMode() const { return Session.BlankDialogMode == QLatin1String("BLANK"); }

void frmBlank::Form_Load()
{
    if (blankMode()) {
        setWindowTitle(QStringLiteral("Enter Blackout Duration"));
    } else {
        setWindowTitle(QStringLiteral("Enter Live Duration"));
        setAutoFillBackground(true);
        QPalette look = palette();
        look.setColor(QPalette::Window, QColor(255, 192, 255));
        setPalette(look);
    }
}

void frmBlank::RecalculateTotal()
{
    // One hour and 30 minutes give 3600 + 1800 = 5400 seconds. Minutes above 59 need no carry: 0
    // hours and 90 minutes give 5400 too.
    const double total
        = Vb::Val(txtHrs->text()) * 3600 + Vb::Val(txtMins->text()) * 60 + Vb::Val(txtSecs->text());
    txtTotal->setText(plainNumber(total));
}

void frmBlank::cmdOK_Click()
{
    // Read once, so that the category number and the caption set below cannot disagree.
    const bool blank = blankMode();
    const QString item = blank ? QStringLiteral("BLANK") : QStringLiteral("LIVE");
    frmMovieData* operatorWindow = frmMovieData::loaded();
    if (operatorWindow) {
        operatorWindow->hotcat = blank ? 99 : 97;
        operatorWindow->lblMovDurn->setText(txtTotal->text());
        operatorWindow->Label6->setText(item);
        // Built from the boxes and not from the total, so 0 hours and 90 minutes read "00:90 Hrs"
        // beside a duration of 5400.
        operatorWindow->Label7->setText(
            twoDigits(txtHrs->text()) + ':' + twoDigits(txtMins->text()) + " Hrs");
    }
    // The dialog closes even when no operator window is loaded; what follows needs that window.
    close();
    if (!operatorWindow) return;
    operatorWindow->lblSelectedfile_Caption = item;
    operatorWindow->Picture1->show();
    operatorWindow->Picture2->hide();
    operatorWindow->PicSwf->hide();
    operatorWindow->cmdAdd->setEnabled(true);
    operatorWindow->CmdIns->setEnabled(true);
}
