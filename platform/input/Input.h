#pragma once
// The game's view of input: the touch model plus keys. On desktop the mouse is finger 0 and touch
// devices add further fingers; headless, everything comes from injection. The window's events and
// injection share one queue, and the queue is turned into touches once a frame by the InputSystem's
// FrameBegin, so an injected finger behaves exactly like a real one from the next frame on.
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/window/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Pixels, origin bottom-left of the window, y up. deltaPosition is the movement since the last frame.
struct Touch {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    Vector2 deltaPosition;
};

struct Input {
    static int touchCount();
    // Touches of this frame in finger order of arrival; an index out of range gives a Canceled touch.
    static Touch GetTouch(int index);
    // Key names as SDL spells them ("Up", "Left", "W", "Escape", "Space", "Return"), case-insensitive.
    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName); // went down this frame
    static bool GetKeyUp(std::string_view keyName);   // went up this frame
    static bool backKeyDown();                        // Escape went down this frame

    // Injection used by the script runner and tests: same path as real devices, taking effect next frame.
    static void InjectFingerDown(int fingerId, Vector2 pos);
    static void InjectFingerMove(int fingerId, Vector2 pos);
    static void InjectFingerUp(int fingerId);
    static void InjectKey(std::string_view keyName, bool down);
    // Whether a key of this name exists (the names GetKey understands), so a script can refuse a typo.
    static bool IsKeyName(std::string_view keyName);

    // Whether this finger is down now (Began, Moved or Stationary this frame).
    static bool IsFingerDown(int fingerId);
    // Forgets every finger, key and queued event (tests; scene teardown).
    static void Reset();
};

// Builds the frame's touches and key edges in FrameBegin. Add it to the world before the UI system.
// With a window it first pumps the window's events: pointer and key events join the queue, closing
// the window asks the world to quit, and minimising it or switching to another window pauses the
// application until it is back in front (what a phone does when the game goes to the background).
class InputSystem : public WorldSystem, private WindowListener {
public:
    InputSystem();
    ~InputSystem() override;
    void FrameBegin(World& world) override;

    // The window whose events are read (it must outlive this system, or tell it it is going); null
    // for injection only.
    void SetWindow(Window* window);
    // Whether the window is pumped at all (on by default).
    void SetPumpEvents(bool pump) { pumpEvents_ = pump; }

    // The window was closed; also asks the world to quit.
    bool quitRequested() const { return quitRequested_; }
    // The application went to the background (true) or came back (false); forwarded to the world too.
    // Once per change: minimised and unfocused together is one pause.
    std::function<void(bool)> onPause;
    // Whether losing the focus counts as going to the background (on by default; minimising always
    // does). A scripted run turns it off so a click on another window cannot change what it plays.
    void SetPauseOnFocusLoss(bool on) { pauseOnFocusLoss_ = on; }
    // Whether the application is in the background now, as last reported.
    bool applicationPaused() const { return background_; }

private:
    void OnWindowInput(const WindowEvent& e) override;
    void OnWindowFocus(bool focused) override;
    void OnWindowMinimized(bool minimized) override;
    void OnWindowCloseRequested() override;
    void OnWindowDestroyed() override { window_ = nullptr; }
    void UpdateBackground();
    Window* window_ = nullptr;
    bool pauseOnFocusLoss_ = true;
    bool background_ = false;
    World* pumping_ = nullptr; // the world of the FrameBegin that is pumping
    bool pumpEvents_ = true;
    bool quitRequested_ = false;
    struct DeviceState;
    std::unique_ptr<DeviceState> devices_;
};

} // namespace engine
