/*
 * Stores weather rows as fixed-length slots, one city to a slot. Reading and writing build the
 * same slot layout, so both sides agree on where a field lies. citiesOnAir() narrows what read()
 * returns, and iconIndex() turns a stored icon text into a position in the condition list.
 */
#include "WeatherFile.h"

#include "platform/RecordFile.h"
#include "platform/VbValue.h"

namespace {

struct WeatherSlot {
    // Must stay the first member: members initialise in declaration order and the fields below
    // call layout.text().
    RecordLayout layout { WeatherFile::SlotLength };
    RecordField City = layout.text(100);
    RecordField MinTemp = layout.text(30);
    RecordField MaxTemp = layout.text(30);
    RecordField Climate = layout.text(48);
    RecordField Icon = layout.text(3);
};

}

QString WeatherFile::path(const QString& dataFolder) { return dataFolder + QStringLiteral("\\Weather.Ref"); }

QList<WeatherRecord> WeatherFile::read(const QString& dataFolder)
{
    const WeatherSlot slot;
    RecordFile file(path(dataFolder), SlotLength);
    // With half-to-even rounding, 633 bytes (1.5 slots) count as 2 and 1055 bytes (2.5 slots) also
    // count as 2.
    const int count = std::min(file.count(RecordFile::Count::RoundHalfEven), Rows);
    QList<WeatherRecord> rows;
    rows.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const Record record = file.read(n);
        rows.append({ record.text(slot.City), record.text(slot.MinTemp), record.text(slot.MaxTemp),
            record.text(slot.Climate), record.text(slot.Icon) });
    }
    return rows;
}

QList<WeatherRecord> WeatherFile::citiesOnAir(const QString& dataFolder)
{
    QList<WeatherRecord> cities = read(dataFolder);
    for (qsizetype i = 0; i < cities.size(); ++i) {
        // Later rows go even when they hold a city: slots 1, 2 and 4 filled gives two rows.
        if (cities[i].City.isEmpty()) {
            cities.resize(i);
            break;
        }
    }
    return cities;
}

void WeatherFile::write(const QString& dataFolder, const QList<WeatherRecord>& rows)
{
    const WeatherSlot slot;
    QList<Record> records;
    records.reserve(Rows);
    for (int n = 0; n < Rows; ++n) {
        // Input past row 100 is not written.
        const WeatherRecord row = n < rows.size() ? rows[n] : WeatherRecord {};
        Record record(slot.layout);
        record.setText(slot.City, row.City);
        record.setText(slot.MinTemp, row.MinTemp);
        record.setText(slot.MaxTemp, row.MaxTemp);
        record.setText(slot.Climate, row.Climate);
        record.setText(slot.Icon, row.Icon);
        records.append(record);
    }
    RecordFile::rewrite(path(dataFolder), SlotLength, records);
}

int WeatherFile::iconIndex(const QString& icon)
{
    // The range is tested before the cast, because casting a double beyond int's range is
    // undefined. 3.5 rounds to 4, and 36 gives 0.
    const double index = Vb::roundHalfEven(Vb::Val(icon));
    return index >= 0 && index < WeatherConditions::Count ? int(index) : 0;
}

const QStringList& WeatherConditions::names()
{
    // Changing the order changes what icon numbers already stored in files mean.
    static const QStringList list { "NO REPORT ICON", "CLOUDY", "DENSE FOG", "EARLY FOG", "FLOOD", "HAIL",
        "HAZE", "HEAVY RAIN", "HEAVY SNOW", "HIGH CLOUDS", "HURRICANE", "ICE FOG", "LIGHT FOG", "LIGHT SNOW",
        "MOSTLY CLOUDY", "MOSTLY SUNNY", "NIGHT CLEAR", "NIGHT HIGH CLOUDS", "NIGHT MOSTLY CLEAR",
        "NIGHT MOSTLY CLOUDY", "NIGHT PARTLY CLOUDY", "NIGHT SPRINKLES", "NIGHT THUNDERSTORMS",
        "PARTLY CLOUDY", "RAIN", "SANDSTORM", "SCATTERED TSTORMS", "SEVERE TSTORMS", "SHOWERS", "SLEET",
        "SNOW", "SNOW RAIN MIX", "SPRINKLES", "SUNNY", "TORNADO", "TSTORMS" };
    return list;
}
