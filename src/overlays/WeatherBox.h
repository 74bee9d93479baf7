#pragma once

#include "core/WeatherFile.h"

#include <QObject>

class QLabel;
class QTimer;
class QWidget;
class frmPlay;

// The weather box of the output window: the cities of Weather.Ref one after
// another, each with its condition picture, its low ("MIN") and then its
// high ("MAX") temperature for three seconds each, on the weather layer.
// One per output window, a child of it.
class WeatherBox : public QObject {
    Q_OBJECT

public:
    explicit WeatherBox(frmPlay& window);
    static WeatherBox* of(frmPlay* window);

    // Reads the file again and puts the box on air from city 1; without
    // weather data the weather editor opens and nothing goes on air.
    void ShowWeatherData();
    void KeyForWeatherPressed(); // on air: off; off: ShowWeatherData
    void tmrWeather_Timer();
    bool onAir() const { return m_onAir; }

    QList<WeatherRecord> Weather; // the cities, up to the first without a name
    qint16 WeatherCityCount = 0;
    qint16 WeatherIndex = 0; // the city shown, from 1
    QWidget* picWeatherBox;
    QLabel *lblCity, *imgWeatherIcon, *lblMinMax, *lbltemp;
    QTimer* tmrWeather;

private:
    void build();
    int layer() const;
    frmPlay& m_window;
    bool m_onAir = false;
};
