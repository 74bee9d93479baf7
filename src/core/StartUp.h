#pragma once

#include "core/Edition.h"

#include <QString>
#include <functional>

class QWidget;

// Shared values fixed at start that the other shared stores do not hold.
struct StartUpValues {
    QString BuildYear; // "2024": the latest year that date boxes accept
    QString WindowsFolder; // the folder helper programs start from
    qint16 RunFromDeveloperFolder = 0;
    QString ApplicationTitle = QStringLiteral("Pellior 3"); // title of plain message boxes
};

extern StartUpValues Startup;

// The window-free steps of the start-up sequence, in the order the main
// window's load runs them.
namespace StartUp {

// Steps the shared window helpers provide (splash, font list, window icon).
// The program's entry installs them; a step left empty is skipped.
struct UiSteps {
    std::function<void()> showSplash;
    std::function<void()> unloadSplash;
    // The splash as an information panel that a click closes.
    std::function<void()> showSplashPanel;
    std::function<void()> loadFontList;
    std::function<void(QWidget* window)> setIcon;
    // Runs the program at high priority; a refusal is ignored.
    std::function<void()> raisePriority;
};
void setUiSteps(UiSteps steps);
const UiSteps& uiSteps();
// Runs `step` when it is installed.
void run(const std::function<void()>& step);

// Services of later subsystems that need the loaded settings (the feeds'
// play-log service). Each registers its start under its own name once (a
// second registration replaces the first, an empty start removes it); the
// main window's load starts them all once the settings have loaded.
void setServiceStart(const QString& name, std::function<void()> start);
void startServices();

// The edition chosen by chooseEdition.
const Edition::Profile& edition();

// Sets the edition flags and NativeResolutionMode from the product name.
void chooseEdition(const QString& productName);

// Output width from Resolution.ini in the program folder, the scale factors,
// video frame and output size; then the media pattern.
void readOutputGeometry();

// RunFromDeveloperFolder from the program folder.
void checkDeveloperFolder();

// The data drive from drive.ini: a single letter A-Z. Without one, tells the
// operator that C is used.
QString readDataDrive();

// DataFolder, EditionIniName and DataDrive for the edition.
void setDataFolder(const QString& drive);

// EditionDisplayName for the edition.
void setDisplayName();

// The default filler folder (category 10) when blank falls back to slot 0.
void defaultFillerFallback();

// Every shared value back to its state before the start (for tests).
void resetShared();

}
