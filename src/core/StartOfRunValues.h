#pragma once

#include <functional>

class QString;
class RuntimeError;

// The steps of the main settings load that take what the last run left
// behind; errors go to the loader's handler.
namespace StartOfRunValues {

using ErrorHandler = std::function<void(const RuntimeError&)>;

// FirstItemPlayTime ("HHMMSS") from the Time of record 1 of PlayList.Ref,
// creating an absent playlist empty. A Time that holds no time of day
// (the editor's "COPIED" and "MULTI" markers) leaves it empty.
void readFirstPlaylistEntry(const ErrorHandler& onError);

// PlayPosition from point.txt, 0 when there is none.
void readResumePosition(const ErrorHandler& onError);

// "HHMMSS" of a playlist Time text ("DD/MM/YYYY HH:MM:SS", a date or a time
// alone), or an empty text when it holds neither.
QString playTimeOf(const QString& time);

}
