#include "SettingsPlayout.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "SettingsSecrets.h"

using namespace Rules;

namespace {

PlayoutSettings& S = Settings.playout;

void magicBarTop(RuleContext& c)
{
    if (*std::get<double*>(c.row.field) == 0) S.ShowMagicBars = 0;
}

void timeBasedPlayout(RuleContext&)
{
    if (App.EditionRadio == 1) S.TimeBasedPlayout = 1;
}

void displayUnitNumber(RuleContext&)
{
    if (S.DisplayUnitNumber == 0) S.DisplayUnitNumber = 1;
    if ((App.EditionHD == 1 || App.EditionNewsPro == 1) && S.DisplayUnitNumber == 4)
        App.NativeResolutionMode = 1;
    if (App.EditionRadio == 1) S.DisplayUnitNumber = 4;
}

void shutTime(RuleContext& c)
{
    QString* time = std::get<QString*>(c.row.field);
    if (time->size() != 4) time->clear();
}

// A code an older version stored in the clear (a number, at most nine
// characters) is kept as its hash from now on, in the file too.
void secretPhoneCode(RuleContext&)
{
    QString& code = S.SecretPhoneCode;
    const QString key = QStringLiteral("SecretPhoneCode");
    const QString kept = SettingsSecrets::sealed(key, code);
    if (kept == code) return;
    // No code ("0") is no secret: the file is left as it is.
    if (kept == u"0")
        code = kept;
    else
        SettingsFile::writeSetting(key, code, kept);
}

const ReadKind Text = Read::Text;
const ReadKind Number = Read::Number;
const ReadKind First1 = Read::first(1);

// Their keys of the edition's settings file, by load position.
const SettingRow rows[] = {
    { 24, "DebugVersion", 4, Number, &S.DebugVersion },
    { 47, "ShowMagicBars", 8, First1, &S.ShowMagicBars },
    { 48, "KeepAspectRatio", 8, First1, &S.KeepAspectRatio },
    { 49, "RenderSoundCard", 8, First1, &S.RenderSoundCard },
    { 50, "MagicBar1Top", 8, Number, &S.MagicBar1Top, custom(magicBarTop) },
    { 51, "MagicBar2Top", 8, Number, &S.MagicBar2Top, custom(magicBarTop) },
    { 110, "DIRECTSTART", 8, First1, &S.DIRECTSTART },
    { 111, "TimeBasedPlayout", 8, First1, &S.TimeBasedPlayout, custom(timeBasedPlayout) },
    { 126, "AudioUnitNo", 8, First1, &S.AudioUnitNo },
    { 127, "DisplayUnitNumber", 8, First1, &S.DisplayUnitNumber, custom(displayUnitNumber) },
    { 129, "DecklinkVol", 8, Read::Whole, &S.DecklinkVol, zeroTo(100) },
    { 139, "SecretPhoneCode", 200, Text, &S.SecretPhoneCode, custom(secretPhoneCode) },
    { 140, "ShutPCTime", 5, Text, &S.ShutPCTime, custom(shutTime) },
    { 141, "ShutSWTime", 5, Text, &S.ShutSWTime, custom(shutTime) },
    { 142, "RefHz", 4, Number, &S.RefHz, zeroTo(50) },
    { 145, "LiveAfterPLEnds", 4, First1, &S.LiveAfterPLEnds },
    { 146, "LoopPlaylist", 4, First1, &S.LoopPlaylist },
    { 147, "ChromaOnVideo", 4, First1, &S.ChromaOnVideo },
    { 148, "DoNotLogPlintor", 4, First1, &S.DoNotLogPlintor },
    { 149, "AlwaysCalibrate", 4, First1, &S.AlwaysCalibrate },
    { 153, "HideFillerScrolls", 4, First1, &S.HideFillerScrolls },
    { 156, "PicInPic", 4, First1, &S.PicInPic },
    { 179, "ShowTimeBox", 8, First1, &S.ShowTimeBox },
};

}

std::span<const SettingRow> SettingsCatalogue::playoutEditionKeys() { return rows; }
