// "&Save": the checks, then point.txt and every key of the field table in
// order, each with its field; one rewrite per settings file.
#include "OutputOnAir.h"
#include "PrefChecks.h"
#include "PrefControls.h"
#include "PrefFields.h"
#include "RoomSettingsPage.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "engine/Links.h"
#include "engine/OperatorLink.h"
#include "engine/PlayLog.h"
#include "engine/frmPlay.h"
#include "frmPref.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SecretCode.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using PrefFields::Row;

// The output widths of the three resolution options, with their scale factors.
struct Resolution {
    qint16 width;
    double scaleX, scaleY;
};
constexpr Resolution HdResolutions[] = { { 1280, 1.6, 1.2 }, { 1920, 2.4, 1.8 }, { 720, 0.9, 0.96 } };
constexpr Resolution Resolutions[] = { { 800, 1.0, 1.0 }, { 1024, 1.28, 1.28 }, { 720, 0.9, 0.96 } };

QString fileOf(PrefFields::File file, const QString& editionPath)
{
    switch (file) {
    case PrefFields::File::Drive:
        return WinPath::programFolder() + QStringLiteral("\\drive.ini");
    case PrefFields::File::Resolution:
        return WinPath::programFolder() + QStringLiteral("\\Resolution.ini");
    case PrefFields::File::Poll:
        return App.DataFolder + QStringLiteral("\\Poll.ini");
    case PrefFields::File::Edition:
        break;
    }
    return editionPath;
}

// Writes a number key with its field, converted to the field's type.
void writeNumber(const Row& row, double value)
{
    const QString key = QString::fromLatin1(row.key);
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, quint8>)
                SettingsFile::writeSetting(key, *field, Vb::toByte(value));
            else if constexpr (std::is_same_v<T, qint16>)
                SettingsFile::writeSetting(key, *field, Vb::toInteger(value));
            else if constexpr (std::is_same_v<T, qint32>)
                SettingsFile::writeSetting(key, *field, Vb::toLong(value));
            else if constexpr (std::is_same_v<T, double>)
                SettingsFile::writeSetting(key, *field, value);
            else
                SettingsFile::writeSetting(key, *field, Vb::Str(value).trimmed());
        },
        row.field);
}

void writeText(const Row& row, const QString& text)
{
    SettingsFile::writeSetting(QString::fromLatin1(row.key), *std::get<QString*>(row.field), text);
}

// The value a number box gives its field, or false when the box cannot give one.
bool boxValue(const Row& row, const QString& text, double* value)
{
    if (row.save == PrefFields::Save::Strict) return PrefChecks::isWholeNumber(text, value);
    try {
        *value = Vb::Val(text);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// The buttons come back however Save ends.
struct ButtonsOff {
    QPushButton *save, *exit;
    ButtonsOff(QPushButton* s, QPushButton* e)
        : save(s)
        , exit(e)
    {
        save->setEnabled(false);
        exit->setEnabled(false);
    }
    ~ButtonsOff()
    {
        save->setEnabled(true);
        exit->setEnabled(true);
    }
};

}

void frmPref::refuse(const QString& message, QWidget* focus)
{
    lblmsg->setText(message);
    picMsg->show();
    picMsg->raise();
    if (focus) focus->setFocus();
}

bool frmPref::passesChecks()
{
    const QString timeMessage
        = QStringLiteral("Shut down time must be in HHMM format Eg : 0230 or 1430 or 0030 ");
    if (!PrefChecks::isShutDownTime(txtSHUTTime->text())) {
        refuse(timeMessage, txtSHUTTime);
        return false;
    }
    if (!PrefChecks::isShutDownTime(txtSwTime->text())) {
        refuse(timeMessage, txtSwTime);
        return false;
    }
    if (!PrefChecks::isPhoneCode(txtPhoneCode->text())) {
        refuse(QStringLiteral("Telephone Access Password has to be a 7 digit number"), txtPhoneCode);
        return false;
    }
    if (PrefControls::state(Check1) == 1 && Label9->text().isEmpty()) {
        refuse(QStringLiteral("Please select the scroll file and try again"), nullptr);
        return false;
    }
    QString roomsMessage;
    if (QWidget* box = pageRooms->problem(&roomsMessage)) {
        SSTab1->setCurrentWidget(pageRooms);
        refuse(roomsMessage, box);
        return false;
    }
    // Every number box must fit its field before the first write.
    for (const Row& row : PrefFields::rows()) {
        if (row.save != PrefFields::Save::NumberBox && row.save != PrefFields::Save::Strict) continue;
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(row.control));
        double value = 0;
        if (boxValue(row, PrefControls::text(control), &value) && PrefChecks::fitsField(row.field, value))
            continue;
        const QString range = PrefChecks::rangeText(row.field);
        refuse(QStringLiteral("Please enter a number ") + (range.isEmpty() ? QString() : range + u' ')
                + QStringLiteral("for ") + QLatin1String(row.caption),
            control);
        return false;
    }
    return true;
}

void frmPref::cmdOK_Click()
{
    if (m_loadFailed || !passesChecks()) return;
    ButtonsOff off(cmdOK, cmdCancel);
    ErrorTrap::ignore(QStringLiteral("SAVEPOINT"),
        [this] { StatusFiles::writePoint(App.DataFolder, Vb::Val(lblCounter->text())); });
    writeRows();
}

void frmPref::writeRows()
{
    const QString editionPath = CurrentIniPath.isEmpty() ? SettingsFile::editionIni() : CurrentIniPath;
    SettingsFile::Batch batch;
    for (const Row& row : PrefFields::rows()) {
        CurrentIniPath = fileOf(row.file, editionPath);
        try {
            saveRow(row);
        } catch (...) {
            CurrentIniPath = editionPath;
            throw;
        }
        CurrentIniPath = editionPath;
        afterWrite(row);
    }
    pageRooms->save(batch);
    if (!batch.commit()) {
        qCWarning(logPrefs) << "settings not written" << batch.failedFiles();
        refuse(QStringLiteral("The settings could not be written to ")
                + batch.failedFiles().join(QStringLiteral(", ")),
            nullptr);
    }
}

int frmPref::selectedIndex(const QRadioButton* const* options, int count) const
{
    for (int i = 0; i < count; ++i)
        if (options[i]->isChecked()) return i;
    return -1;
}

void frmPref::saveRow(const Row& row)
{
    QWidget* control = findChild<QWidget*>(QString::fromLatin1(row.control));
    const QString text = PrefControls::text(control);
    const QString key = QString::fromLatin1(row.key);
    switch (row.save) {
    case PrefFields::Save::Tick1:
        writeNumber(row, PrefControls::state(control));
        return;
    case PrefFields::Save::Ticked:
        writeNumber(row, PrefControls::state(control) == 1 ? 1 : 0);
        return;
    case PrefFields::Save::NumberBox:
    case PrefFields::Save::Strict: {
        double value = 0;
        boxValue(row, text, &value);
        writeNumber(row, value);
        return;
    }
    case PrefFields::Save::Text:
        writeText(row, text);
        return;
    case PrefFields::Save::Trimmed:
        writeText(row, Vb::Trim(text));
        return;
    case PrefFields::Save::Custom:
        break;
    }

    PlayoutSettings& playout = Settings.playout;
    const bool hd = App.EditionHD == 1 || App.EditionNewsPro == 1;
    if (key == u"SecretPhoneCode") {
        // The box is never filled: empty keeps the stored code, "0" clears it.
        QString code = playout.SecretPhoneCode;
        if (text == u"0")
            code = text;
        else if (!text.isEmpty())
            code = SecretCode::hash(text.toLongLong());
        writeText(row, code);
        txtPhoneCode->clear();
    } else if (key == u"DisplayUnitNumber") {
        const int index = selectedIndex(OptionDisplay.data(), 4);
        writeNumber(row, index >= 0 ? index + 1 : playout.DisplayUnitNumber);
        if (hd && index == 3) App.NativeResolutionMode = 1;
    } else if (key == u"AudioUnitNo") {
        const int index = selectedIndex(OptionAudio.data(), 3);
        writeNumber(row, index >= 0 ? index : playout.AudioUnitNo);
    } else if (key == u"DIRECTStart") {
        const bool live = App.EditionLive == 1 || OptionDSL->isChecked();
        writeNumber(row, PrefControls::state(Check7) == 1 ? (live ? 2 : 1) : 0);
    } else if (key == u"PollY" || key == u"PollN") {
        // The counts as they stand now: the poll fetch may have moved them since the dialog opened.
        writeNumber(row, numberOf(row.field));
        PrefControls::setText(control, Vb::Str(numberOf(row.field)).trimmed());
    } else if (key == u"Resolution") {
        const int index = selectedIndex(OptionRes.data(), 3);
        if (index >= 0) {
            const Resolution& chosen = (hd ? HdResolutions : Resolutions)[index];
            App.Resolution = chosen.width;
            App.ScaleX = chosen.scaleX;
            App.ScaleY = chosen.scaleY;
        }
        writeNumber(row, App.Resolution);
    }
}

void frmPref::afterWrite(const Row& row)
{
    if (row.order == 10 && OutputOnAir::onAir()) Links::call(&OperatorLink::LoadOnlineVars);
    if (row.order == 32) {
        Settings.scroll.DefaultScrollTop = Settings.scroll.SCROLLTOP;
        frmPlay* output = OutputOnAir::window();
        if (output && OutputOnAir::onAir())
            output->picFLCContainer->move(output->picFLCContainer->x(), int(Settings.scroll.SCROLLTOP));
    }
}
