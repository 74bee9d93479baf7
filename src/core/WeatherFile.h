#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One city of Weather.Ref: the texts of a 422-byte slot, trimmed. `Icon` is
// the index of the condition in WeatherConditions as decimal text.
struct WeatherRecord {
    QString City;
    QString MinTemp;
    QString MaxTemp;
    QString Climate;
    QString Icon;
};

// <DataFolder>\Weather.Ref, the typed weather of up to 100 cities that the
// weather editor writes and the weather box on air reads.
namespace WeatherFile {

constexpr int SlotLength = 422;
constexpr int Rows = 100;

QString path(const QString& dataFolder);

// The slots the file holds, its length / 422 rounded half to even (0: no
// weather data), up to 100 of them; the file is created empty when absent.
// File errors raise their run-time error.
QList<WeatherRecord> read(const QString& dataFolder);

// The cities the weather box shows: from slot 1 up to the first empty city.
QList<WeatherRecord> citiesOnAir(const QString& dataFolder);

// Writes exactly 100 slots (missing rows blank) through a temporary file
// renamed into place, so a failed save keeps the file as it was; raises 75.
void write(const QString& dataFolder, const QList<WeatherRecord>& rows);

// The condition index of an `Icon` text: its numeric value, 0 when that is
// not an index of WeatherConditions.
int iconIndex(const QString& icon);

}

// The 36 weather conditions in their fixed order; the position is the index
// stored in `Icon`, and the editor and the weather box show picture n for it.
namespace WeatherConditions {

constexpr int Count = 36;

const QStringList& names();

}
