#pragma once

#include "core/AppGlobals.h"
#include "core/SettingsFile.h"

#include <QString>

// The edition most tests run as: the news edition "Pellior 3" with its data
// folder C:\Pellior3 and settings file pelr.ini, the program in
// `programFolder`, an 800 x 600 output over 720 x 576 video at scale 1.
// CurrentIniPath names the edition's settings file. A fixture sets what it
// needs otherwise after this.
inline void useNewsEdition(const QString& programFolder)
{
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    App.EditionIniName = "pelr.ini";
    App.DataDrive = "C";
    App.DataFolder = "C:\\Pellior3";
    App.ProgramFolder = programFolder;
    App.Resolution = 800;
    App.ScaleX = App.ScaleY = 1;
    App.OutputWidth = 800;
    App.OutputHeight = 600;
    App.VideoFrameWidth = 720;
    App.VideoFrameHeight = 576;
    App.MediaFilePattern = "*.MPG;*.AVI";
    CurrentIniPath = SettingsFile::editionIni();
}
