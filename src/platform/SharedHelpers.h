#pragma once

#include <QString>
#include <functional>

// The three requests every window uses to tell or ask the operator. None waits:
// the answer reaches the window named by the reply code's route, later.
// The shared dialogs register themselves as the host at start-up; without a
// host (window-free code in tests) the requests are only recorded.
namespace SharedHelpers {
void ShowMessage(const QString& text);
void ShowYesNo(const QString& caption, const QString& question, const QString& code);
void ShowInputBox(const QString& caption, const QString& instruction, const QString& code);
// The file browser: `pattern` holds ";"-separated wildcards ("*.png;*.tga").
void ShowBrowse(const QString& caption, const QString& pattern, const QString& code);
}

namespace DialogHost {
struct Request {
    QString caption;
    QString text;
    QString code;
};
using Handler = std::function<void(const Request&)>;

void setYesNoHandler(Handler handler);
void setInputHandler(Handler handler);
// A browse request carries its file pattern as `text`.
void setBrowseHandler(Handler handler);
// The last requests made, with or without a host.
Request lastYesNo();
Request lastInput();
Request lastBrowse();
}

// Reply codes to the operations of the windows that hear the answers. Each
// window registers its rows when it is built; a code without a row only
// closes its dialog.
namespace ReplyRoutes {
// Yes/no replies take the answer: 6 for Yes, 7 for No.
using YesNoReply = std::function<void(qint32& answer)>;
// Input and browse replies take the text as typed or chosen.
using TextReply = std::function<void(QString& text)>;

void setYesNo(const QString& code, YesNoReply reply);
void setInput(const QString& code, TextReply reply);
void setBrowse(const QString& code, TextReply reply);
// The folder picker answers by mode ("NOR", "EXT"); the chosen folder is
// left in a shared field, so its replies take nothing.
using PickReply = std::function<void()>;
void setFolderPicked(const QString& mode, PickReply reply);

// Runs the row of `code`; false when no row has it.
bool runYesNo(const QString& code, qint32& answer);
bool runInput(const QString& code, QString& text);
bool runBrowse(const QString& code, QString& text);
bool runFolderPicked(const QString& mode);
}
