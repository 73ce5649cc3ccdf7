#include "platform/core/Check.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::detail {

const char* SourcePath(const char* file) {
#ifdef FARM_SOURCE_ROOT
    const size_t n = std::strlen(FARM_SOURCE_ROOT);
    if (std::strncmp(file, FARM_SOURCE_ROOT, n) == 0) return file + n;
#endif
    // A compiler run from the build folder with relative paths (a compiler cache does this to share
    // objects between checkouts) spells the file "../../platform/core/World.cpp".
    while (std::strncmp(file, "../", 3) == 0 || std::strncmp(file, "./", 2) == 0)
        file += file[1] == '/' ? 2 : 3;
    return file;
}

std::string_view TemplateArgument(std::string_view prettyFunction) {
    // GCC spells it "[with T = X]" (more parameters after ';'), Clang "[T = X]" (after ',').
    const size_t at = prettyFunction.find("T = ");
    if (at == std::string_view::npos) return "?";
    std::string_view type = prettyFunction.substr(at + 4);
    const size_t end = type.find_first_of(";]");
    return end == std::string_view::npos ? type : type.substr(0, end);
}

void AssertFailed(const char* file, int line, const char* condition, std::string_view message) {
    const std::string text =
        Str(SourcePath(file), ":", line, ": assertion failed: ", condition, ": ", message);
    Log::Error(text);
    // The log may not echo (tests turn it off); the reason must reach standard error before the abort.
    if (!Log::Echo()) std::fprintf(stderr, "[error] %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

void CheckFailed(std::atomic<bool>& logged, const char* file, int line, const char* condition,
                 std::string_view message) {
    if (logged.exchange(true, std::memory_order_relaxed)) return;
    Log::Error(Str(SourcePath(file), ":", line, ": check failed: ", condition, ": ", message));
}

} // namespace engine::detail
