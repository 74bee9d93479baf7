/*
 * Lists the control API's keys with their defaults and hands them to the catalogue, which merges
 * them into the edition's load. The token's rule can also write back to the settings file during
 * that load.
 */
#include "SettingsControl.h"

#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "SettingsSecrets.h"

namespace {

ControlSettings& S = Settings.control;

using namespace Rules;

// A token written in the clear by hand is kept sealed from now on, in the file too.
void controlToken(RuleContext&)
{
    const QString key = QStringLiteral("ControlToken");
    const QString kept = SettingsSecrets::sealed(key, S.ControlToken);
    // Writes only when sealing changed the text, so a load that finds nothing to seal leaves the
    // file alone.
    if (kept != S.ControlToken) SettingsFile::writeSetting(key, S.ControlToken, kept);
}

// ControlApi counts its first character only, so "10" reads as 1. A missing ControlPort becomes
// 7070, but a stored 0 stays 0.
const SettingRow rows[] = {
    { 188, "ControlApi", 4, Read::first(1), &S.ControlApi },
    { 189, "ControlAddress", 64, Read::Text, &S.ControlAddress, emptyTo("127.0.0.1") },
    { 190, "ControlPort", 8, Read::Number, &S.ControlPort, nothingReadTo(7070) },
    { 191, "ControlToken", 200, Read::Text, &S.ControlToken, custom(controlToken) },
    { 192, "ControlHosts", 1024, Read::Text, &S.ControlHosts },
    { 193, "ControlAllowOrigin", 1024, Read::Text, &S.ControlAllowOrigin },
    { 194, "ControlChannelId", 128, Read::Text, &S.ControlChannelId },
};

}

std::span<const SettingRow> SettingsCatalogue::controlEditionKeys() { return rows; }
