#include "WeatherBox.h"

#include "OperatorOverlayPanel.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/WeatherIcons.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"

#include <QLabel>
#include <QTimer>

namespace {

QLabel* text(QWidget* parent, QRect place, int points, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(points * 4 / 3);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* band(QWidget* parent, QRect place, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

}

WeatherBox::WeatherBox(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("WeatherBox"));
    build();
    tmrWeather = new QTimer(this);
    tmrWeather->setInterval(3000);
    ErrorTrap::connect(tmrWeather, &QTimer::timeout, this, QStringLiteral("Error in the weather box"),
        [this] { tmrWeather_Timer(); });
}

void WeatherBox::build()
{
    picWeatherBox = new QWidget(&m_window);
    picWeatherBox->setObjectName(QStringLiteral("picWeatherBox"));
    picWeatherBox->setGeometry(0, 0, 125, 75);
    picWeatherBox->setAutoFillBackground(true);
    QPalette white = picWeatherBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    picWeatherBox->setPalette(white);
    picWeatherBox->hide();
    band(picWeatherBox, QRect(0, 0, 140, 25), QColor(200, 215, 235)); // Image1, behind the city
    band(picWeatherBox, QRect(52, 24, 83, 52), QColor(20, 60, 130)); // Image2, behind the temperature
    lblCity
        = text(picWeatherBox, QRect(0, 4, 121, 17), 12, picWeatherBox->palette().color(QPalette::WindowText));
    imgWeatherIcon = new QLabel(picWeatherBox);
    imgWeatherIcon->setGeometry(0, 24, 50, 50);
    lblMinMax = text(picWeatherBox, QRect(56, 27, 65, 25), 12, Qt::white);
    lbltemp = text(picWeatherBox, QRect(56, 44, 65, 25), 18, Qt::white);
}

WeatherBox* WeatherBox::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* box = window->findChild<WeatherBox*>(QString(), Qt::FindDirectChildrenOnly)) return box;
    return new WeatherBox(*window);
}

int WeatherBox::layer() const { return overlayLayerTable().layer(overlayLayerTable().WeatherBox); }

void WeatherBox::ShowWeatherData()
{
    Weather = WeatherFile::read(App.DataFolder);
    const bool noData = Weather.isEmpty();
    for (qsizetype i = 0; i < Weather.size(); ++i)
        if (Weather[i].City.isEmpty()) {
            Weather.resize(i);
            break;
        }
    if (noData) {
        OperatorOverlayPanel::setWeatherButtonCaption(QStringLiteral("Start"));
        Forms::show(QStringLiteral("frmWeather"), QStringLiteral("Weather"));
        return;
    }
    WeatherCityCount = qint16(Weather.size());
    lblMinMax->setText(QStringLiteral("MAX"));
    tmrWeather->start();
    WeatherIndex = 1;
    tmrWeather_Timer();
    Cadmer& player = m_window.Cadmer1();
    player.SetPictureLayer(layer(), picWeatherBox->grab().toImage(), Settings.positions.WEATHERLEFT,
        Settings.positions.WEATHERTOP, -1, Settings.news.WeatherAlpha, 0, 0);
    player.SetWindowLayer(layer(), picWeatherBox);
}

void WeatherBox::tmrWeather_Timer()
{
    // A first record without a city shows empty texts; the cycle goes on.
    const WeatherRecord city = Weather.value(WeatherIndex - 1);
    lblCity->setText(city.City);
    // An icon number outside the list shows the no-report picture.
    imgWeatherIcon->setPixmap(QPixmap::fromImage(WeatherIcons::picture(WeatherFile::iconIndex(city.Icon))));
    if (lblMinMax->text() != u"MAX") {
        lblMinMax->setText(QStringLiteral("MAX"));
        lbltemp->setText(city.MaxTemp);
        if (++WeatherIndex > WeatherCityCount) WeatherIndex = 1;
    } else {
        lblMinMax->setText(QStringLiteral("MIN"));
        lbltemp->setText(city.MinTemp);
    }
    m_onAir = true;
    m_window.Cadmer1().SetWindowLayer(layer(), picWeatherBox);
}

void WeatherBox::KeyForWeatherPressed()
{
    if (m_onAir) {
        OperatorOverlayPanel::setWeatherButtonCaption(QStringLiteral("Start"));
        m_onAir = false;
        tmrWeather->stop();
        m_window.Cadmer1().SetLayerAlpha(layer(), 0);
        return;
    }
    OperatorOverlayPanel::setWeatherButtonCaption(QStringLiteral("Stop"));
    ShowWeatherData();
}
