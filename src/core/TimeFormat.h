#pragma once

#include <QString>
#include <functional>

// The program's time texts are "HH:MM:SS" whatever the system's locale: the
// value runtime renders them itself, so the system's regional settings are
// never changed. The start-up still checks the text it will use.
namespace TimeFormat {

using TimeText = std::function<QString()>;

// The current time as the program renders it.
QString currentTimeText();

// True when the time text has the program's form: eight characters with
// colons at positions 3 and 6. Each test takes a fresh text.
bool CheckTimeFormat(const TimeText& timeText = currentTimeText);

// The folder from which helper programs are started; no setting changes it.
QString GetSystemFolders();

}
