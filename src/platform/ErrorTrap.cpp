#include "ErrorTrap.h"

#include "Log.h"
#include "RuntimeError.h"
#include "SharedHelpers.h"
#include "VbValue.h"

namespace ErrorTrap {

namespace {

// Runs `work` and hands any error it raised to `caught` with its number and text.
void run(const std::function<void()>& work, const std::function<void(int, const QString&)>& caught)
{
    try {
        work();
    } catch (const RuntimeError& e) {
        caught(e.number(), e.text());
    } catch (const std::exception& e) {
        caught(InternalError, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        caught(InternalError, QString());
    }
}

}

void show(const QString& message, const std::function<void()>& work)
{
    run(work, [&](int number, const QString& text) {
        qCWarning(logErrors).noquote() << "shown:" << message << number << text;
        SharedHelpers::ShowMessage(message + Vb::Str(number));
    });
}

void ignore(const QString& tag, const std::function<void()>& work)
{
    run(work, [&](int number, const QString& text) {
        qCInfo(logErrors).noquote() << "ignored:" << tag << number << text;
    });
}

}
