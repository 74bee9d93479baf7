#pragma once

#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

// Runs `statement` and expects it to raise run-time error `number`.
#define EXPECT_RUNTIME_ERROR(statement, expected)                                                            \
    do {                                                                                                     \
        try {                                                                                                \
            statement;                                                                                       \
            ADD_FAILURE() << "no error raised by " #statement;                                               \
        } catch (const RuntimeError& e) {                                                                    \
            EXPECT_EQ(e.number(), expected) << #statement;                                                   \
        }                                                                                                    \
    } while (false)
