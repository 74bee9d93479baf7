#include "ChannelLogoSave.h"

#include "SettingsGroupWrite.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <functional>

namespace {

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString logoName(int n)
{
    return n == 5 ? QStringLiteral("the Watermark") : QStringLiteral("Logo %1").arg(n);
}

// The fields' values, worked out before anything is written: a number that
// does not fit its field stops the save with the box it came from.
struct Values {
    std::array<qint32, LogoCount> height {}, width {};
    std::array<double, 4> interval {};
    std::array<quint8, 4> transparency {};
    qint16 watermarkTransparency = 0;
};

QString convert(const ChannelLogoForm& form, Values& values)
{
    QString failed;
    const auto number = [&failed](const QString& what, int n, const std::function<void()>& step) {
        if (!failed.isEmpty()) return;
        try {
            step();
        } catch (const RuntimeError&) {
            failed = QStringLiteral("The %1 of %2 is too large").arg(what, logoName(n));
        }
    };
    for (int i = 0; i < LogoCount; ++i) {
        number("Height", i + 1, [&] { values.height[i] = Vb::toLong(Vb::Val(form.height[i])); });
        number("Width", i + 1, [&] { values.width[i] = Vb::toLong(Vb::Val(form.width[i])); });
    }
    for (int i = 0; i < 4; ++i) {
        number("Interval", i + 1, [&] { values.interval[i] = Vb::Val(form.interval[i]); });
        number("Transparency", i + 1,
            [&] { values.transparency[i] = Vb::toByte(Vb::Val(form.transparency[i])); });
    }
    number("Transparency", 5,
        [&] { values.watermarkTransparency = Vb::toInteger(Vb::Val(form.transparency[WatermarkIndex])); });
    return failed;
}

}

QString ChannelLogoSave::correctedLogoOpacity(const QString& text)
{
    const double value = Vb::roundHalfEven(Vb::Val(text));
    return value < 1 || value > 255 ? QStringLiteral("255") : text;
}

QString ChannelLogoSave::correctedWatermarkOpacity(const QString& text)
{
    return Vb::Val(text) == 0 ? QStringLiteral("100") : text;
}

QString ChannelLogoSave::save(ChannelLogoForm& form)
{
    for (int i = 0; i < LogoCount; ++i)
        if (form.show[i] && form.fileName[i].isEmpty())
            return QStringLiteral("Please select Logo %1").arg(i + 1);

    for (int i = 0; i < 4; ++i)
        form.transparency[i] = correctedLogoOpacity(form.transparency[i]);
    form.transparency[WatermarkIndex] = correctedWatermarkOpacity(form.transparency[WatermarkIndex]);
    Values values;
    if (const QString tooLarge = convert(form, values); !tooLarge.isEmpty()) return tooLarge;

    LogoSettings& s = Settings.logos;
    SettingsGroupWrite group;
    group.useFile(App.DataFolder + QStringLiteral("\\chlogo.ini"));
    group.write("LiveOnlyLogo4", flag(form.liveOnlyLogo4), s.LiveOnlyLogo4, qint16(form.liveOnlyLogo4));
    for (int n = 1; n <= LogoCount; ++n)
        group.write(QStringLiteral("ShowLogo%1").arg(n), flag(form.show[n - 1]), *logoFields(n).show,
            qint16(form.show[n - 1]));

    const auto place = [&](int n) {
        const int i = n - 1;
        const LogoFields f = logoFields(n);
        const QString suffix = QString::number(n);
        group.write("LogoName" + suffix, form.fileName[i], *f.name, form.fileName[i]);
        group.write("LogoHT" + suffix, form.height[i], *f.height, values.height[i]);
        group.write("LogoWD" + suffix, form.width[i], *f.width, values.width[i]);
        group.write(QStringLiteral("LogoHide%1ForBreaks").arg(n), flag(form.hideForBreaks[i]),
            *f.hideForBreaks, qint16(form.hideForBreaks[i]));
        group.write("LogoTop" + suffix, QString::number(form.top[i]), *f.top, form.top[i]);
        group.write("LogoLeft" + suffix, QString::number(form.left[i]), *f.left, form.left[i]);
    };
    for (int n = 1; n <= 4; ++n) {
        const LogoFields f = logoFields(n);
        group.write(QStringLiteral("LogoTB%1").arg(n), flag(form.timeBased[n - 1]), *f.timeBased,
            qint16(form.timeBased[n - 1]));
        place(n);
        group.write(QStringLiteral("LogoInterval%1").arg(n), form.interval[n - 1], *f.interval,
            values.interval[n - 1]);
    }
    place(5);

    for (int n = 1; n <= 4; ++n)
        group.write(QStringLiteral("LogoTrans%1").arg(n), form.transparency[n - 1],
            *logoFields(n).transparency, values.transparency[n - 1]);
    group.write("WMARKTRANS", form.transparency[WatermarkIndex], s.WMARKTRANS, values.watermarkTransparency);
    group.write("SEETHRUCOLOR5", flag(form.seeThroughWhite), s.SEETHRUCOLOR5, quint8(form.seeThroughWhite));
    for (int n = 1; n <= 4; ++n)
        group.write(QStringLiteral("LogoText%1").arg(n), form.templateText[n - 1], *logoFields(n).text,
            form.templateText[n - 1]);
    return group.commit() ? QString() : group.failureMessage();
}
