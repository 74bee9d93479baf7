#pragma once

// The loaders that fill Settings from the settings files at start. None
// waits for the messages it shows, and none stops at a bad value: the value's
// field keeps what it held (then gets its default) and the load goes on.
namespace SettingsLoader {

// The main load, once at start: the edition's settings file, the first
// playlist entry's play time, the poll counts, the resume position, the
// category folders of the program folder's copy, then the logo settings.
// Leaves CurrentIniPath naming the edition's settings file.
void Readini();

// The logo and watermark settings of chlogo.ini; at the end of the main load
// and again whenever the output window closes.
void ReadLogoINI();
// The same for the output window's close, which never waits for the drive:
// the file is read on a thread of its own and the settings are set from it
// on the UI thread once it is read, unless a read of the file came after or
// a logo field was set meanwhile (which is newer than the file as read).
void ReadLogoINIBehind();

// The live inputs and their chroma keys, once at start after the main load.
void ReadLiveInputSettings();

}
