#include "WeatherFile.h"

#include "platform/RecordFile.h"

const std::array<const char*, 36> WeatherConditionList = { "NO REPORT ICON", "CLOUDY", "DENSE FOG",
    "EARLY FOG", "FLOOD", "HAIL", "HAZE", "HEAVY RAIN", "HEAVY SNOW", "HIGH CLOUDS", "HURRICANE", "ICE FOG",
    "LIGHT FOG", "LIGHT SNOW", "MOSTLY CLOUDY", "MOSTLY SUNNY", "NIGHT CLEAR", "NIGHT HIGH CLOUDS",
    "NIGHT MOSTLY CLEAR", "NIGHT MOSTLY CLOUDY", "NIGHT PARTLY CLOUDY", "NIGHT SPRINKLES",
    "NIGHT THUNDERSTORMS", "PARTLY CLOUDY", "RAIN", "SANDSTORM", "SCATTERED TSTORMS", "SEVERE TSTORMS",
    "SHOWERS", "SLEET", "SNOW", "SNOW RAIN MIX", "SPRINKLES", "SUNNY", "TORNADO", "TSTORMS" };

namespace WeatherFile {

QList<WeatherCity> readCities(const QString& path, int& recordCount)
{
    const WeatherRecordLayout f;
    const RecordFile file(path, f.layout.slotLength());
    recordCount = file.count(RecordFile::Count::RoundHalfEven);
    QList<WeatherCity> cities;
    if (recordCount == 0) return cities;
    for (int n = 1; n <= MaxCities; ++n) {
        const Record r = file.read(n);
        const QString city = r.text(f.City);
        if (city.isEmpty()) break;
        cities << WeatherCity { city, r.text(f.MinTemp), r.text(f.MaxTemp), r.text(f.Icon) };
    }
    return cities;
}

}
