#pragma once

#include "core/SettingRow.h"

#include <QString>

// The checks Save makes before it writes anything.
namespace PrefChecks {

// Empty, or "HHMM" of a time of day ("0230", "1430").
bool isShutDownTime(const QString& text);

// Empty (the stored code stays), "0" (no code) or exactly seven digits.
bool isPhoneCode(const QString& text);

// Whether `value` fits the field's type once rounded as the field stores it.
bool fitsField(const SettingField& field, double value);
// "from -32768 to 32767": the range of a number field, for the refusal.
QString rangeText(const SettingField& field);

// A text that is a number as a whole (blanks around it allowed), with its value.
bool isWholeNumber(const QString& text, double* value);

}
