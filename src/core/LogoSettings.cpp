#include "AppGlobals.h"
#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "SettingsLoader.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QObject>
#include <atomic>
#include <thread>

using namespace Rules;

namespace {

SettingsStore& S = Settings;
const ReadKind Number = Read::Number;
const ReadKind Text = Read::Text;

const SettingRow logoRows[] = {
    { 1, "LiveOnlyLogo4", 4, Number, &S.logos.LiveOnlyLogo4 },
    { 2, "ShowLogo1", 4, Number, &S.logos.ShowLogo1, copyTo(&S.logos.LogoIsSet1) },
    { 3, "ShowLogo2", 4, Number, &S.logos.ShowLogo2, copyTo(&S.logos.LogoIsSet2) },
    { 4, "ShowLogo3", 4, Number, &S.logos.ShowLogo3, copyTo(&S.logos.LogoIsSet3) },
    { 5, "ShowLogo4", 4, Number, &S.logos.ShowLogo4, copyTo(&S.logos.LogoIsSet4) },
    { 6, "ShowLogo5", 4, Number, &S.logos.ShowLogo5 },
    { 7, "LogoTB1", 48, Number, &S.logos.LogoTB1 },
    { 8, "LogoTB2", 4, Number, &S.logos.LogoTB2 },
    { 9, "LogoTB3", 4, Number, &S.logos.LogoTB3 },
    { 10, "LogoTB4", 4, Number, &S.logos.LogoTB4 },
    { 11, "LogoHide1ForBreaks", 4, Number, &S.logos.LogoHide1ForBreaks },
    { 12, "LogoHide2ForBreaks", 4, Number, &S.logos.LogoHide2ForBreaks },
    { 13, "LogoHide3ForBreaks", 4, Number, &S.logos.LogoHide3ForBreaks },
    { 14, "LogoHide4ForBreaks", 4, Number, &S.logos.LogoHide4ForBreaks },
    { 15, "LogoHide5ForBreaks", 4, Number, &S.logos.LogoHide5ForBreaks },
    { 16, "LogoTop1", 6, Number, &S.logos.LogoTop1 },
    { 17, "LogoTop2", 6, Number, &S.logos.LogoTop2 },
    { 18, "LogoTop3", 6, Number, &S.logos.LogoTop3 },
    { 19, "LogoTop4", 6, Number, &S.logos.LogoTop4 },
    { 20, "LogoTop5", 6, Number, &S.logos.LogoTop5 },
    { 21, "LogoLeft1", 6, Number, &S.logos.LogoLeft1 },
    { 22, "LogoLeft2", 6, Number, &S.logos.LogoLeft2 },
    { 23, "LogoLeft3", 6, Number, &S.logos.LogoLeft3 },
    { 24, "LogoLeft4", 6, Number, &S.logos.LogoLeft4 },
    { 25, "LogoLeft5", 6, Number, &S.logos.LogoLeft5 },
    { 26, "LogoText1", 48, Text, &S.logos.LogoText1 },
    { 27, "LogoText2", 48, Text, &S.logos.LogoText2 },
    { 28, "LogoText3", 48, Text, &S.logos.LogoText3 },
    { 29, "LogoText4", 48, Text, &S.logos.LogoText4 },
    { 30, "LogoName1", PathBuffer, Text, &S.logos.LogoName1 },
    { 31, "LogoName2", PathBuffer, Text, &S.logos.LogoName2 },
    { 32, "LogoName3", PathBuffer, Text, &S.logos.LogoName3 },
    { 33, "LogoName4", PathBuffer, Text, &S.logos.LogoName4 },
    { 34, "LogoName5", PathBuffer, Text, &S.logos.LogoName5 },
    { 35, "WMARKTRANS", 6, Number, &S.logos.WMARKTRANS, zeroTo(50) },
    { 36, "LogoTrans1", 6, Number, &S.logos.LogoTrans1, zeroTo(250) },
    { 37, "LogoTrans2", 6, Number, &S.logos.LogoTrans2, zeroTo(250) },
    { 38, "LogoTrans3", 6, Number, &S.logos.LogoTrans3, zeroTo(250) },
    { 39, "LogoTrans4", 6, Number, &S.logos.LogoTrans4, zeroTo(250) },
    { 40, "SEETHRUCOLOR5", 6, Number, &S.logos.SEETHRUCOLOR5 },
    { 41, "LogoWD1", 6, Number, &S.logos.LogoWD1, zeroTo(2500) },
    { 42, "LogoWD2", 6, Number, &S.logos.LogoWD2, zeroTo(2500) },
    { 43, "LogoWD3", 6, Number, &S.logos.LogoWD3, zeroTo(2500) },
    { 44, "LogoWD4", 6, Number, &S.logos.LogoWD4, zeroTo(2500) },
    { 45, "LogoHT1", 6, Number, &S.logos.LogoHT1, zeroTo(2500) },
    { 46, "LogoHT2", 6, Number, &S.logos.LogoHT2, zeroTo(2500) },
    { 47, "LogoHT3", 6, Number, &S.logos.LogoHT3, zeroTo(2500) },
    { 48, "LogoHT4", 6, Number, &S.logos.LogoHT4, zeroTo(2500) },
    { 49, "LogoInterval1", 6, Number, &S.logos.LogoInterval1 },
    { 50, "LogoInterval2", 6, Number, &S.logos.LogoInterval2 },
    { 51, "LogoInterval3", 6, Number, &S.logos.LogoInterval3 },
    { 52, "LogoInterval4", 6, Number, &S.logos.LogoInterval4 },
};

}

std::span<const SettingRow> SettingsCatalogue::logoKeys() { return logoRows; }

namespace {

// Which read of chlogo.ini came last: a read behind applies only while it is the last.
std::atomic<quint64> lastLogoRead = 0;

void readLogoRows(const QString& path, KeyReader& reader)
{
    CurrentIniPath = path;
    readRows(logoRows, CurrentIniPath, reader, [](const RuntimeError& e) {
        MessageSink::show(QStringLiteral("Unknown error RLINI") + Vb::Str(e.number()));
    });
    CurrentIniPath = SettingsFile::editionIni();
}

QString logoIni() { return App.DataFolder + QStringLiteral("\\chlogo.ini"); }

// The logo fields as they stand, to tell whether anything set them since.
QStringList logoFieldsNow()
{
    QStringList values;
    for (const SettingRow& row : logoRows) {
        if (QString* const* text = std::get_if<QString*>(&row.field))
            values << **text;
        else
            values << QString::number(numberOf(row.field), 'g', 17);
    }
    return values;
}

}

void SettingsLoader::ReadLogoINI()
{
    ++lastLogoRead;
    KeyReader reader;
    readLogoRows(logoIni(), reader);
}

void SettingsLoader::ReadLogoINIBehind()
{
    const quint64 ticket = ++lastLogoRead;
    const QString path = logoIni();
    // A field set meanwhile (a save of the logo window, a new session's own) is newer than the file as read.
    const QStringList before = logoFieldsNow();
    // Made on the UI thread and never deleted: a read that ends as the program does finds it still there.
    static QObject* const uiThread = new QObject;
    std::thread([ticket, path, before] {
        ProfileFile file;
        int error = 0;
        try {
            file = ProfileFile::load(path);
        } catch (const RuntimeError& e) {
            error = e.number();
        }
        if (lastLogoRead != ticket) return;
        QMetaObject::invokeMethod(
            uiThread,
            [ticket, path, before, error, file = std::move(file)]() mutable {
                if (lastLogoRead != ticket || logoFieldsNow() != before) return;
                if (error != 0) {
                    MessageSink::show(QStringLiteral("Unknown error RLINI") + Vb::Str(error));
                    return;
                }
                KeyReader reader;
                reader.use(path, std::move(file));
                readLogoRows(path, reader);
            },
            Qt::QueuedConnection);
    }).detach();
}
