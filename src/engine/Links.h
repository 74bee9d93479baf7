#pragma once

#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Where the output window reaches its neighbours: the operator session, the
// overlays, the scroll band, the news lines, the live inputs, the day
// schedule, the telephone and reports, and the fillers with the coming-up
// list. Each neighbour is one small interface (OverlaysLink.h, ...) of pure
// members: every subsystem exists, so the object a subsystem installs at
// start-up must answer every member, and one that leaves a member out does
// not build. Every call goes through call(), which traps its errors.
namespace Links {

template <class Link> std::unique_ptr<Link>& slot()
{
    static std::unique_ptr<Link> installed;
    return installed;
}

// What get() makes while nothing is installed. The program installs every
// link at start-up and sets none; the test programs set do-nothing fakes for
// the tests that never install a link.
template <class Link> std::function<std::unique_ptr<Link>()>& fallback()
{
    static std::function<std::unique_ptr<Link>()> make;
    return make;
}

// The installed link, else the fallback. With neither, error 91 (an object
// that was never set), which call() traps.
template <class Link> Link& get()
{
    std::unique_ptr<Link>& link = slot<Link>();
    if (!link && fallback<Link>()) link = fallback<Link>()();
    if (!link) raiseError(91, QLatin1String(Link::Tag));
    return *link;
}

// Installs a subsystem's link; nullptr takes it out again.
template <class Link> void install(std::unique_ptr<Link> link) { slot<Link>() = std::move(link); }

// Every link taken out (tests); the next get() makes its fallback.
void resetAll();

// Calls `member` on the installed link. An error it raises is shown as
// "Unknown error <link's tag> <number>" and the call answers 0 or empty.
template <class Link, class Result, class... Params>
Result call(Result (Link::*member)(Params...), std::type_identity_t<Params>... args)
{
    if constexpr (std::is_void_v<Result>) {
        ErrorTrap::show(QStringLiteral("Unknown error ") + QLatin1String(Link::Tag),
            [&] { (get<Link>().*member)(args...); });
    } else {
        Result answer {};
        ErrorTrap::show(QStringLiteral("Unknown error ") + QLatin1String(Link::Tag),
            [&] { answer = (get<Link>().*member)(args...); });
        return answer;
    }
}

}
