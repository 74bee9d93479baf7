/*
 * Runs a call and turns a RuntimeError into its number; other exceptions pass through.
 */
#include "RaisedNumber.h"

#include "platform/RuntimeError.h"

int raisedNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}
