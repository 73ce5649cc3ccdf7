#pragma once
// What the game asks of the device: its language, short messages (toasts), opening a web address and
// quitting. Desktop forms: the language comes from the environment (LC_ALL, then LC_MESSAGES, then LANG,
// overridden by the app's --lang), toasts are drawn as a short-lived overlay and written to the log, and
// addresses open with xdg-open.
#include "platform/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage { English, Turkish, Other };

struct Toast {
    std::string text;
    float remaining; // unscaled seconds left on screen
};

struct Device {
    // Two-letter code in lower case ("en", "tr"); "en" when the environment names none (or "C"/"POSIX").
    static std::string systemLanguageCode();
    static SystemLanguage systemLanguage();
    // The --lang option: any code ("tr", "en", "tr_TR.UTF-8"); empty clears it.
    static void SetLanguageOverride(std::string_view code);
    // The language code of a locale string: "tr_TR.UTF-8" -> "tr", "C" -> "en".
    static std::string LanguageFromLocale(std::string_view locale);

    // Shows text for a few seconds (a newer toast replaces an older one) and logs it.
    static void ShowToast(std::string_view text, float seconds = 2.5f);
    static const std::vector<Toast>& toasts();

    // Opens the address with the desktop's handler. The address goes to xdg-open as one argument, never
    // through a shell. Only web addresses go out: the scheme http or https (any letter case) and a host;
    // anything else (a file, a program path, javascript:, an option to xdg-open, control characters) is
    // refused and logged. True when the handler was started. onFailed, if given, runs once on the main
    // thread when the address did not open: at once for a refusal or a handler that could not start,
    // or at a later frame's end when the handler exits unsuccessfully (no browser to hand it to).
    static bool OpenURL(const std::string& url, std::function<void()> onFailed = {});
    // Why OpenURL would refuse the address; empty when it would open it.
    static std::string WhyNotOpenable(std::string_view url);
    // Control characters as \xNN (and the backslash doubled), so a log line cannot be forged or garbled.
    static std::string EscapeForLog(std::string_view text);
    // Tests and headless runs can catch addresses instead of starting a program.
    static void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

    // Ends the game at the end of the frame.
    static void Quit();
};

// Counts toasts down and draws them over everything (add it after the UI system, before the renderer);
// also collects finished xdg-open processes.
class DeviceSystem : public WorldSystem {
public:
    void Render(World& world) override;
    void FrameEnd(World& world) override;
};

} // namespace engine
