/*
 * Carries a question to its dialog and the answer back, both by way of one DialogState that lasts
 * as long as the program. A Show call for a question stores the request and hands it to the
 * registered host; the answer comes later through a run function, which looks up the code in the
 * table for that kind of dialog and calls the reply found there. No lock guards this state, so the
 * calls belong on one thread.
 */
#include "SharedHelpers.h"

#include "MessageSink.h"

#include <QHash>

namespace {
struct DialogState {
    DialogHost::Handler yesNo;
    DialogHost::Handler input;
    DialogHost::Handler browse;
    DialogHost::Request lastYesNo;
    DialogHost::Request lastInput;
    DialogHost::Request lastBrowse;
    // Each kind of dialog has its own table, so a yes/no reply and an input reply may share a code
    // without displacing each other.
    QHash<QString, ReplyRoutes::YesNoReply> yesNoRoutes;
    QHash<QString, ReplyRoutes::TextReply> inputRoutes;
    QHash<QString, ReplyRoutes::TextReply> browseRoutes;
    QHash<QString, ReplyRoutes::PickReply> pickRoutes;
};

DialogState& state()
{
    static DialogState s;
    return s;
}

// The arguments pass by reference, so what a reply writes into the answer or the text reaches the
// caller of the run function.
template <typename Reply, typename... Args>
bool runRoute(const QHash<QString, Reply>& routes, const QString& code, Args&... args)
{
    const auto it = routes.constFind(code);
    // A row with an empty function counts as no row, since calling an empty std::function throws.
    if (it == routes.constEnd() || !*it) return false;
    (*it)(args...);
    return true;
}

void ask(DialogHost::Request& last, const DialogHost::Handler& host, DialogHost::Request request)
{
    // Recorded before the host runs, so a host that reads the last request gets this one.
    last = request;
    if (host) host(request);
}
}

void SharedHelpers::ShowMessage(const QString& text) { MessageSink::show(text); }

void SharedHelpers::ShowYesNo(const QString& caption, const QString& question, const QString& code)
{
    ask(state().lastYesNo, state().yesNo, { caption, question, code });
}

void SharedHelpers::ShowInputBox(const QString& caption, const QString& instruction, const QString& code)
{
    ask(state().lastInput, state().input, { caption, instruction, code });
}

void SharedHelpers::ShowBrowse(const QString& caption, const QString& pattern, const QString& code)
{
    ask(state().lastBrowse, state().browse, { caption, pattern, code });
}

void DialogHost::setYesNoHandler(Handler handler) { state().yesNo = std::move(handler); }
void DialogHost::setInputHandler(Handler handler) { state().input = std::move(handler); }
void DialogHost::setBrowseHandler(Handler handler) { state().browse = std::move(handler); }
DialogHost::Request DialogHost::lastYesNo() { return state().lastYesNo; }
DialogHost::Request DialogHost::lastInput() { return state().lastInput; }
DialogHost::Request DialogHost::lastBrowse() { return state().lastBrowse; }

// Registering a code again replaces its earlier reply, as QHash::insert keeps one value per key.
void ReplyRoutes::setYesNo(const QString& code, YesNoReply reply) { state().yesNoRoutes.insert(code, std::move(reply)); }
void ReplyRoutes::setInput(const QString& code, TextReply reply) { state().inputRoutes.insert(code, std::move(reply)); }
void ReplyRoutes::setBrowse(const QString& code, TextReply reply) { state().browseRoutes.insert(code, std::move(reply)); }
void ReplyRoutes::setFolderPicked(const QString& mode, PickReply reply) { state().pickRoutes.insert(mode, std::move(reply)); }

bool ReplyRoutes::runYesNo(const QString& code, qint32& answer) { return runRoute(state().yesNoRoutes, code, answer); }
bool ReplyRoutes::runInput(const QString& code, QString& text) { return runRoute(state().inputRoutes, code, text); }
bool ReplyRoutes::runBrowse(const QString& code, QString& text) { return runRoute(state().browseRoutes, code, text); }
bool ReplyRoutes::runFolderPicked(const QString& mode) { return runRoute(state().pickRoutes, mode); }
