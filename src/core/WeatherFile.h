#pragma once

#include "platform/RecordFileLayout.h"

#include <QList>
#include <QString>
#include <array>

// Weather.Ref: fixed 422-byte records of typed weather, one city each; the
// weather editor always writes 100 of them.
struct WeatherRecordLayout {
    RecordLayout layout { 422 };
    RecordField City = layout.text(100);
    RecordField MinTemp = layout.text(30);
    RecordField MaxTemp = layout.text(30);
    RecordField Climate = layout.text(48);
    RecordField Icon = layout.text(3);
};

// The 36 weather conditions; the position is the icon index a record stores.
extern const std::array<const char*, 36> WeatherConditionList;

struct WeatherCity {
    QString city, low, high, icon; // each trimmed of blanks
};

namespace WeatherFile {

constexpr int MaxCities = 100;

// The record count (length / 422 rounded half to even; 0 is "no weather
// data", and a missing file is created empty) and the cities up to the first
// record whose city is empty, at most 100.
QList<WeatherCity> readCities(const QString& path, int& recordCount);

}
