/*
 * Answers the game's questions to the host desktop: which language it uses, showing a short
 * message, opening a web page, quitting. The static Device functions and DeviceSystem share one
 * DeviceState. ShowToast and OpenURL only start something there; the system finishes it, Render
 * counting down and drawing the toast and FrameEnd collecting the exit status of started xdg-open
 * processes. A world therefore has to have a DeviceSystem registered and be ticking, or toasts
 * stay forever and late failures go unreported.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Text.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

// POSIX leaves this declaration to the program; passing it on lets xdg-open inherit the session's
// environment.
extern char** environ;

namespace engine {

namespace {
struct DeviceState {
    std::string languageOverride;
    std::vector<Toast> toasts;
    std::function<bool(const std::string&)> urlHandler;
    struct Child {
        pid_t pid;
        // Kept until FrameEnd knows the exit status; may be empty.
        std::function<void()> onFailed;
    };
    std::vector<Child> children;
};
DeviceState& State() {
    static DeviceState s;
    return s;
}
} // namespace

// Keeps the leading letters in lower case: "tr_TR.UTF-8" gives "tr", while "C.UTF-8" gives "c" and
// so "en".
std::string Device::LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string Device::systemLanguageCode() {
    const DeviceState& s = State();
    if (!s.languageOverride.empty()) return LanguageFromLocale(s.languageOverride);
    // The order is the POSIX precedence for messages; a variable that is set but empty counts as
    // unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return "en";
}

SystemLanguage Device::systemLanguage() {
    std::string c = systemLanguageCode();
    if (c == "tr") return SystemLanguage::Turkish;
    if (c == "en") return SystemLanguage::English;
    return SystemLanguage::Other;
}

// An empty code removes the override, and the environment decides again.
void Device::SetLanguageOverride(std::string_view code) {
    State().languageOverride = std::string(code);
}

void Device::ShowToast(std::string_view text, float seconds) {
    Log::Info(Str("Toast: ", text));
    auto& t = State().toasts;
    // A new toast replaces the one showing, so the list holds at most one.
    t.clear();
    t.push_back({std::string(text), seconds});
}

const std::vector<Toast>& Device::toasts() {
    return State().toasts;
}

void Device::SetOpenURLHandler(std::function<bool(const std::string&)> handler) {
    State().urlHandler = std::move(handler);
}

// A newline becomes \x0a, and a backslash is doubled so that it can't be mistaken for an escape.
// Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
std::string Device::EscapeForLog(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// Returns the reason for a refusal, or an empty string when the address may be opened.
std::string Device::WhyNotOpenable(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "it holds control characters";
    // The scheme decides which program the desktop hands the address to: only web pages go out, so an
    // address in the game's data can never open a local file, run a program or a script.
    size_t colon = url.find(':');
    // Without a colon this stays empty and is refused below, so colon is a real position after
    // that check.
    std::string scheme;
    if (colon != std::string_view::npos)
        for (char c : url.substr(0, colon))
            scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "only http and https addresses are opened";
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return "it names no host";
    // In "//host:80/x" the slash is found at 9, giving the 7 characters "host:80". With no such
    // character the huge count is cut to the rest of the string.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (host.starts_with('[')) {
        // "[::1]:80" gives "[::1]". If the bracket never closes, npos + 1 wraps to 0 and the host
        // comes out empty, hence refused.
        host = host.substr(0, host.find(']') + 1); // an IPv6 literal holds colons of its own
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty() || host == "[]") return "it names no host";
    return {};
}

// True means the opening was started or the handler took it, not that a page appeared. onFailed
// runs either within this call, which then returns false, or later from FrameEnd.
bool Device::OpenURL(const std::string& url, std::function<void()> onFailed) {
    auto fail = [&onFailed] {
        if (onFailed) onFailed();
        return false;
    };
    if (std::string why = WhyNotOpenable(url); !why.empty()) {
        Log::Error(Str("Refusing to open address '", EscapeForLog(url), "': ", why));
        return fail();
    }
    DeviceState& s = State();
    // A handler replaces xdg-open entirely; its answer is final, so onFailed is not kept.
    if (s.urlHandler) return s.urlHandler(url) || fail();
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. No shell is involved, so
    // characters such as & in the address arrive as one argument.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(Str("Could not start xdg-open for '", url, "' (error ", rc, ")"));
        return fail();
    }
    s.children.push_back({pid, std::move(onFailed)});
    Log::Info(Str("Opening ", url));
    return true;
}

void Device::Quit() {
    if (World* w = World::Current()) w->RequestQuit();
}

void DeviceSystem::Render(World& world) {
    auto& toasts = State().toasts;
    // Unscaled time, so a toast still runs out while the game is paused with a time scale of 0.
    float dt = world.unscaledDeltaTime();
    for (Toast& t : toasts)
        t.remaining -= dt;
    std::erase_if(toasts, [](const Toast& t) { return t.remaining <= 0; });
    if (toasts.empty()) return;

    // A dark rounded band near the bottom centre, sized to the text.
    Overlay2D& o = Overlay2D::Get();
    float sw = static_cast<float>(o.screenWidth()), sh = static_cast<float>(o.screenHeight());
    float fontSize = std::max(16.0f, sh * 0.035f);
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.wordWrap = true;
    s.alignment = TextAlignment::MiddleCenter;
    const Toast& t = toasts.back();
    // Fades over the last 0.3 seconds: 0.15 left gives half opacity.
    float alpha = std::min(1.0f, t.remaining / 0.3f);
    s.color = {1, 1, 1, alpha};
    Rect area{sw * 0.1f, sh * 0.08f, sw * 0.8f, fontSize * 3};
    Vector2 used;
    std::vector<PlacedGlyph> glyphs = LayoutText(t.text, s, area, &used);
    Quad2D band;
    band.w = used.x + fontSize * 1.5f;
    band.h = used.y + fontSize * 0.8f;
    band.x = (sw - band.w) * 0.5f;
    band.y = area.y + (area.height - band.h) * 0.5f;
    band.color = {0.1f, 0.1f, 0.1f, 0.8f * alpha};
    o.Submit(band);
    SubmitGlyphs(glyphs);
}

void DeviceSystem::FrameEnd(World&) {
    DeviceState& s = State();
    std::vector<std::function<void()>> failed; // empty, and so free, unless something failed
    std::erase_if(s.children, [&failed](DeviceState::Child& child) {
        int status = 0;
        // WNOHANG keeps the frame from waiting. The result is 0 while the child runs, its pid once
        // it has ended (which also clears the zombie), and -1 on error, when the entry is dropped
        // without calling its handler.
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == 0) return false; // still running
        // xdg-open says with its exit status whether anything took the address.
        const bool opened = done == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done == child.pid && !opened) {
            Log::Error(Str(
                "xdg-open could not open the address (",
                WIFEXITED(status) ? Str("exit status ", WEXITSTATUS(status)) : std::string("killed"), ")"));
            if (child.onFailed) failed.push_back(std::move(child.onFailed));
        }
        return true; // finished (or not ours any more)
    });
    // After the list is settled: a failure handler may open another address.
    for (auto& f : failed)
        f();
}

} // namespace engine
