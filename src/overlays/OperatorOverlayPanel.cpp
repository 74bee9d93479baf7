#include "OperatorOverlayPanel.h"

#include "playlist/frmMovieData.h"

#include <QAbstractButton>

namespace OperatorOverlayPanel {

void setWeatherButtonCaption(const QString& caption)
{
    frmMovieData* window = frmMovieData::loaded();
    if (auto* button = window ? window->findChild<QAbstractButton*>(QStringLiteral("cmdWeather")) : nullptr)
        button->setText(caption);
}

}
