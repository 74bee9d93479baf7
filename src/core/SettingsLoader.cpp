#include "SettingsLoader.h"

#include "AppGlobals.h"
#include "DataFiles.h"
#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFallback.h"
#include "SettingsFile.h"
#include "SettingsFileAtStart.h"
#include "StartOfRunValues.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <algorithm>

namespace {

// Every error of the main load is reported and the load goes on with its
// next step; the failing key keeps its value and still gets its default.
void onLoadError(const RuntimeError& e)
{
    switch (e.number()) {
    case Err::Overflow:
        MessageSink::show(QStringLiteral("Inifile variable error"));
        break;
    case Err::BadFileName:
    case Err::PathNotFound:
        MessageSink::show(QStringLiteral("Network Drive Selected in preferences doesnt exist... ")
            + App.EditionDisplayName + QStringLiteral(" will select default drive"));
        App.DataDrive = QStringLiteral("C");
        App.DataFolder = App.ProgramFolder;
        break;
    case Err::InputPastEnd: {
        MessageSink::show(QStringLiteral("Corrupt file will be deleted"));
        FileWriteQueue::remove(DataFiles::resumePoint(App.DataFolder));
        break;
    }
    default:
        MessageSink::show(QStringLiteral("Unknown error RI") + Vb::Str(e.number()));
    }
}

}

void SettingsLoader::Readini()
{
    const std::function<void(const RuntimeError&)> onError = onLoadError;
    const std::span<const SettingRow> rows = SettingsCatalogue::editionKeys();
    const auto later
        = std::find_if(rows.begin(), rows.end(), [](const SettingRow& r) { return r.position > 128; });
    const std::span<const SettingRow> before(rows.begin(), later);
    const std::span<const SettingRow> after(later, rows.end());
    KeyReader reader;

    CurrentIniPath = SettingsFile::editionIni();
    const QString editionPath = CurrentIniPath;
    // Only a first start makes the file: one set aside as damaged stays for the next save to make anew.
    const bool firstStart = SettingsFileAtStart::missing(editionPath);
    const QString editionSettings = SettingsFallback::check(CurrentIniPath);
    readRows(before, editionSettings, reader, onError);
    if (Settings.playout.TimeBasedPlayout == 0) StartOfRunValues::readFirstPlaylistEntry(onError);
    readRows(after, editionSettings, reader, onError);
    StartOfRunValues::readResumePosition(onError);
    // Not where a load error has moved the data folder to the program folder.
    if (firstStart && SettingsFile::editionIni() == editionPath) SettingsFileAtStart::writeIfMissing();

    CurrentIniPath = SettingsFile::programFolderIni();
    const QString programSettings = SettingsFallback::check(CurrentIniPath);
    readRows(SettingsCatalogue::categoryKeys(), programSettings, reader, onError);
    CurrentIniPath = SettingsFile::editionIni();
    SettingsFileAtStart::tell(programSettings);
    ReadLogoINI();
}
