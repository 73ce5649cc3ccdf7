#pragma once
// The engine's errors, in three tiers.
//
// 1. FARM_ASSERT(cond, "message"): a rule the code itself keeps (a component that must be there, a
//    world that outlives its systems), where no safe way on exists. When it fails the log gets file,
//    line, the condition and the message, and the process aborts. Active where FARM_ASSERTS is 1:
//    debug, sanitizer and every build that compiles the tests (so the release test run checks them
//    too); compiled out of a player's build (release without tests), where neither the condition nor
//    the message is evaluated.
//
// 2. FARM_EXPECT_OR_RETURN(cond, value, "message") and FARM_EXPECT_OR_RETURN_VOID(cond, "message"): a
//    caller's programming error the callee can survive (an index out of range, a null the API forbids,
//    a call in the wrong state). Where FARM_ASSERTS is 1 it fails like FARM_ASSERT, so tests and the
//    sanitizer build stop at the faulty caller; in a player's build it behaves like
//    FARM_CHECK_OR_RETURN: the first failure at the call site logs with file and line, and every
//    failure returns `value`. The condition is evaluated in every build.
//
// 3. FARM_CHECK_OR_RETURN(cond, value, "message") and FARM_CHECK_OR_RETURN_VOID(cond, "message"): a
//    state the program can meet without anyone being at fault in code (a part an authored object may
//    lack). Never aborts: the first failure at each call site logs an error with file, line, condition
//    and message; every failure returns. Always active.
//
// Bad outside data (a file, a setting, a script, an image) is none of these: it is reported in words
// that name the file and what was wrong with it, and the reader falls back to a default.
//
// The message is any expression that converts to std::string_view (a literal, a std::string, Str(...))
// and is only built when the check fails. This header is included by Handle.h, so it stays light.
#include <atomic>
#include <string_view>

#ifndef FARM_ASSERTS
#define FARM_ASSERTS 0
#endif

namespace engine::detail {

[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, std::string_view message);
// Logs the failed check when `logged` was still false (and sets it).
void CheckFailed(std::atomic<bool>& logged, const char* file, int line, const char* condition,
                 std::string_view message);
// The source path from the project root ("platform/core/World.cpp"), for log lines.
const char* SourcePath(const char* file);
// The type a template was instantiated with, read from the compiler's spelling of the function
// (__PRETTY_FUNCTION__, "... [with T = engine::Rigidbody]"): "engine::Rigidbody", or "?".
std::string_view TemplateArgument(std::string_view prettyFunction);

} // namespace engine::detail

#if FARM_ASSERTS
#define FARM_ASSERT(cond, message)                                                                           \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]]                                                                            \
            ::engine::detail::AssertFailed(__FILE__, __LINE__, #cond, (message));                            \
    } while (0)
#else
// Unevaluated, but still compiled: an assert cannot rot in the builds that leave it out.
#define FARM_ASSERT(cond, message)                                                                           \
    do {                                                                                                     \
        (void)sizeof(!(cond));                                                                               \
        (void)sizeof(message);                                                                               \
    } while (0)
#endif

#define FARM_CHECK_OR_RETURN(cond, value, message)                                                           \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            static std::atomic<bool> farmCheckLogged_{false};                                                \
            ::engine::detail::CheckFailed(farmCheckLogged_, __FILE__, __LINE__, #cond, (message));           \
            return value;                                                                                    \
        }                                                                                                    \
    } while (0)

// An empty value argument makes the return a plain `return;`.
#define FARM_CHECK_OR_RETURN_VOID(cond, message) FARM_CHECK_OR_RETURN(cond, , message)

#if FARM_ASSERTS
#define FARM_EXPECT_OR_RETURN(cond, value, message)                                                          \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            ::engine::detail::AssertFailed(__FILE__, __LINE__, #cond, (message));                            \
            return value; /* never reached; keeps the player build's return compiled here too */             \
        }                                                                                                    \
    } while (0)
#else
#define FARM_EXPECT_OR_RETURN(cond, value, message) FARM_CHECK_OR_RETURN(cond, value, message)
#endif

#define FARM_EXPECT_OR_RETURN_VOID(cond, message) FARM_EXPECT_OR_RETURN(cond, , message)
