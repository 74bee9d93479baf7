#include "CompressButton.h"

#include "ScheduleOnAir.h"
#include "VideoSqueeze.h"
#include "platform/ErrorTrap.h"
#include "playlist/frmMovieData.h"

#include <QGridLayout>
#include <QPushButton>

namespace CompressButton {

void attach(frmMovieData& window)
{
    auto* button = new QPushButton(QStringLiteral("Compress"), window.picOnlineChanges);
    button->setObjectName(QStringLiteral("cmdCompressVideo"));
    if (auto* grid = qobject_cast<QGridLayout*>(window.picOnlineChanges->layout()))
        grid->addWidget(button, 3, 1);
    ErrorTrap::connect(
        button, &QPushButton::clicked, button, QStringLiteral("Error when Compressing the Video"), [button] {
            ScheduleOnAir* schedule = ScheduleOnAir::installed();
            if (!schedule) return;
            schedule->squeeze().cmdCompressVideo_Click();
            button->setText(schedule->squeeze().CompressCaption);
        });
}

}
