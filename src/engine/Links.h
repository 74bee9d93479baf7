#pragma once

#include "platform/ErrorTrap.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <utility>

// Where the output window reaches its neighbours: the operator session, the
// overlays, the scroll band, the news lines, the live inputs, the day
// schedule, the telephone and reports, and the fillers with the coming-up
// list. Each neighbour is one small interface (OverlaysLink.h, ...) whose own
// member bodies are its null object: what the program needs while that
// subsystem is absent (nothing, or 0). A subsystem installs its real object
// at start-up; every call goes through call(), which traps its errors.
namespace Links {

template <class Link> std::unique_ptr<Link>& slot()
{
    static std::unique_ptr<Link> installed;
    return installed;
}

// The installed link, or its null object.
template <class Link> Link& get()
{
    std::unique_ptr<Link>& link = slot<Link>();
    if (!link) link = std::make_unique<Link>();
    return *link;
}

// Installs a subsystem's link; nullptr puts the null object back.
template <class Link> void install(std::unique_ptr<Link> link) { slot<Link>() = std::move(link); }

// Every neighbour back to its null object (tests, and the end of the program).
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
