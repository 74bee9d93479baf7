#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// The one way a handler deals with run-time errors. No error leaves a Qt slot,
// a timer handler or a link between subsystems: each runs its work inside
// show() or, where the program deliberately goes on, ignore(). Both write the
// error with its routine and number to the diagnostic log.
namespace ErrorTrap {

// Runs `work`; an error it raises is shown through the shared message dialog
// as `message` followed by the error number ("Error when Removing the Top
// Entry DTV 6") and goes no further.
void show(const QString& message, const std::function<void()>& work);

// Runs `work`; an error it raises is only logged under `tag`, and the caller
// goes on with its next step.
void ignore(const QString& tag, const std::function<void()>& work);

// The number an error outside the program's own (a failed allocation) is shown with.
constexpr int InternalError = 51;

namespace detail {
// Calls `handler` with as many of the signal's leading arguments as it takes
// (a slot may take fewer; Qt's private-signal tag comes last and is never wanted).
template <std::size_t N, typename Handler, typename Tuple> void callLeading(Handler& handler, Tuple& args)
{
    if constexpr (N == 0) {
        handler();
    } else {
        constexpr bool fits = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::is_invocable_v<Handler&, std::tuple_element_t<I, Tuple>...>;
        }(std::make_index_sequence<N> {});
        if constexpr (fits)
            [&]<std::size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(args)...); }(
                std::make_index_sequence<N> {});
        else
            callLeading<N - 1>(handler, args);
    }
}
}

// connect() for timers and signals whose handler must never raise: every
// call runs inside show() with `message`.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connect(
    const Sender* sender, Signal signal, const QObject* context, QString message, Handler handler)
{
    return QObject::connect(sender, signal, context,
        [message = std::move(message), handler = std::move(handler)](auto&&... args) mutable {
            auto arguments = std::forward_as_tuple(args...);
            show(message, [&] { detail::callLeading<sizeof...(args)>(handler, arguments); });
        });
}

}
