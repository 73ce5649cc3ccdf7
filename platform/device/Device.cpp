#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Text.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

extern char** environ;

namespace engine {

namespace {
struct DeviceState {
    std::string languageOverride;
    std::vector<Toast> toasts;
    std::function<bool(const std::string&)> urlHandler;
    std::vector<pid_t> children;
};
DeviceState& State() {
    static DeviceState s;
    return s;
}
} // namespace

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

void Device::SetLanguageOverride(std::string_view code) {
    State().languageOverride = std::string(code);
}

void Device::ShowToast(std::string_view text, float seconds) {
    Log::Info(Str("Toast: ", text));
    auto& t = State().toasts;
    t.clear();
    t.push_back({std::string(text), seconds});
}

const std::vector<Toast>& Device::toasts() {
    return State().toasts;
}

void Device::SetOpenURLHandler(std::function<bool(const std::string&)> handler) {
    State().urlHandler = std::move(handler);
}

bool Device::OpenURL(const std::string& url) {
    bool bad = url.empty() || url[0] == '-' || std::any_of(url.begin(), url.end(), [](char c) {
                   return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
               });
    if (bad) {
        Log::Error(Str("Refusing to open address '", url, "'"));
        return false;
    }
    DeviceState& s = State();
    if (s.urlHandler) return s.urlHandler(url);
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(Str("Could not start xdg-open for '", url, "' (error ", rc, ")"));
        return false;
    }
    s.children.push_back(pid);
    Log::Info(Str("Opening ", url));
    return true;
}

void Device::Quit() {
    if (World* w = World::Current()) w->RequestQuit();
}

void DeviceSystem::Render(World& world) {
    auto& toasts = State().toasts;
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
    auto& c = State().children;
    std::erase_if(c, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0; // finished (or not ours any more)
    });
}

} // namespace engine
