#pragma once

#include <QString>

// The operator window's on-air overlay panel: the logo boxes, the overlay
// toggles (weather, poll, scores, movie name, coming-up bar, remote), the
// scroll, news-line and breaking-news controls, and what the output changes
// on it. Controls the window does not have (or a window not loaded) are left alone.
namespace OperatorOverlayPanel {

void setWeatherButtonCaption(const QString& caption); // cmdWeather

}
