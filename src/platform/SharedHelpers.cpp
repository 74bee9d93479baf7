#include "SharedHelpers.h"

#include "MessageSink.h"

#include <QHash>

namespace {
struct DialogState {
    DialogHost::Handler yesNo;
    DialogHost::Handler input;
    DialogHost::Request lastYesNo;
    DialogHost::Request lastInput;
    QHash<QString, ReplyRoutes::YesNoReply> yesNoRoutes;
    QHash<QString, ReplyRoutes::TextReply> inputRoutes;
    QHash<QString, ReplyRoutes::TextReply> browseRoutes;
};

DialogState& state()
{
    static DialogState s;
    return s;
}

template <typename Reply, typename Arg>
bool runRoute(const QHash<QString, Reply>& routes, const QString& code, Arg& arg)
{
    const auto it = routes.constFind(code);
    if (it == routes.constEnd() || !*it) return false;
    (*it)(arg);
    return true;
}
}

void SharedHelpers::ShowMessage(const QString& text) { MessageSink::show(text); }

void SharedHelpers::ShowYesNo(const QString& caption, const QString& question, const QString& code)
{
    state().lastYesNo = { caption, question, code };
    if (state().yesNo) state().yesNo(state().lastYesNo);
}

void SharedHelpers::ShowInputBox(const QString& caption, const QString& instruction, const QString& code)
{
    state().lastInput = { caption, instruction, code };
    if (state().input) state().input(state().lastInput);
}

void DialogHost::setYesNoHandler(Handler handler) { state().yesNo = std::move(handler); }
void DialogHost::setInputHandler(Handler handler) { state().input = std::move(handler); }
DialogHost::Request DialogHost::lastYesNo() { return state().lastYesNo; }
DialogHost::Request DialogHost::lastInput() { return state().lastInput; }

void ReplyRoutes::setYesNo(const QString& code, YesNoReply reply) { state().yesNoRoutes.insert(code, std::move(reply)); }
void ReplyRoutes::setInput(const QString& code, TextReply reply) { state().inputRoutes.insert(code, std::move(reply)); }
void ReplyRoutes::setBrowse(const QString& code, TextReply reply) { state().browseRoutes.insert(code, std::move(reply)); }

bool ReplyRoutes::runYesNo(const QString& code, qint32& answer) { return runRoute(state().yesNoRoutes, code, answer); }
bool ReplyRoutes::runInput(const QString& code, QString& text) { return runRoute(state().inputRoutes, code, text); }
bool ReplyRoutes::runBrowse(const QString& code, QString& text) { return runRoute(state().browseRoutes, code, text); }
