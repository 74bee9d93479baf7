#include "StartUp.h"

#include "core/AppGlobals.h"
#include "core/OutputGeometry.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QMap>

StartUpValues Startup;

namespace StartUp {

namespace {

Edition::Profile& chosen()
{
    static Edition::Profile profile = Edition::choose(QString());
    return profile;
}

// A fixed build folder of the developer's machine, eight characters long.
const QString developerFolder = QStringLiteral("/DEV/PLR");

QString cleanApiString(QString text) { return text.replace(QChar(0), u' ').trimmed(); }

// A key of section General of a program-folder settings file. A file that
// cannot be read as one (larger than any settings file) is reported and
// gives nothing, as a missing file does: the start-up goes on with the default.
int readProgramSetting(const QString& path, const QString& key, int buffer, QString* value)
{
    try {
        return ProfileFile::getString(path, QStringLiteral("General"), key, buffer, value);
    } catch (const RuntimeError& e) {
        qCWarning(logCore).noquote() << path << "cannot be read:" << e.number() << e.text();
        SharedHelpers::ShowMessage(
            QStringLiteral("Error when Reading ") + path + QStringLiteral(" RPS") + Vb::Str(e.number()));
        return 0;
    }
}
}

UiSteps& steps()
{
    static UiSteps s;
    return s;
}

void setUiSteps(UiSteps ui) { steps() = std::move(ui); }
const UiSteps& uiSteps() { return steps(); }

void run(const std::function<void()>& step)
{
    if (step) step();
}

namespace {
QMap<QString, std::function<void()>>& serviceStarts()
{
    static QMap<QString, std::function<void()>> starts;
    return starts;
}
}

void setServiceStart(const QString& name, std::function<void()> start)
{
    if (start)
        serviceStarts().insert(name, std::move(start));
    else
        serviceStarts().remove(name);
}

void startServices()
{
    // A copy: a start may register again.
    const auto starts = serviceStarts();
    for (const auto& start : starts)
        start();
}

const Edition::Profile& edition() { return chosen(); }

void chooseEdition(const QString& productName)
{
    chosen() = Edition::choose(productName);
    Edition::setFlags(App, chosen().kind);
}

void readOutputGeometry()
{
    // Read through CurrentIniPath, which names Resolution.ini until the settings load.
    CurrentIniPath = WinPath::programFolder() + QStringLiteral("\\Resolution.ini");
    QString value;
    qint16 width = App.Resolution;
    if (readProgramSetting(CurrentIniPath, QStringLiteral("Resolution"), 10, &value) > 0)
        width = Geometry::widthOfText(value);

    Geometry::fromWidth(App, chosen().kind, width);
    App.MediaFilePattern = Geometry::mediaFilePattern(chosen().kind);
}

void checkDeveloperFolder()
{
    Startup.RunFromDeveloperFolder = WinPath::programFolder().toUpper().left(10) == developerFolder ? 1 : 0;
}

QString readDataDrive()
{
    const QString path = WinPath::programFolder() + QStringLiteral("\\drive.ini");
    QString value;
    if (readProgramSetting(path, QStringLiteral("NetworkDrivename"), 80, &value) > 0) {
        // Only a drive letter is taken: a longer text would join a path of its own.
        const QString drive = cleanApiString(value).toUpper();
        if (drive.size() == 1 && drive[0] >= u'A' && drive[0] <= u'Z') return drive;
    }
    SharedHelpers::ShowMessage(
        QStringLiteral("Default drive Set to C:\\... Change it in Settings if needed..."));
    return QStringLiteral("C");
}

void setDataFolder(const QString& drive)
{
    App.ProgramFolder = WinPath::programFolder();
    App.DataFolder = Geometry::dataFolder(chosen(), drive, App.ProgramFolder);
    App.EditionIniName = chosen().iniName;
    App.DataDrive = App.DataFolder.left(1);
}

void setDisplayName() { App.EditionDisplayName = chosen().displayName; }

void defaultFillerFallback()
{
    if (Settings.run.CategoryFolders[10].trimmed().isEmpty())
        Settings.run.CategoryFolders[10] = Settings.run.CategoryFolders[0];
}

void resetShared()
{
    App = AppGlobals();
    Settings = SettingsStore();
    Startup = StartUpValues();
    CurrentIniPath.clear();
    chosen() = Edition::choose(QString());
}

}
