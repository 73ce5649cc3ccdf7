#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

enum class EventKind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };

struct QueuedEvent {
    EventKind kind;
    int fingerId = 0;
    Vector2 position;
    std::string key;
};

struct FingerState {
    int fingerId;
    Vector2 position;
    Vector2 lastFramePosition;
    TouchPhase phase;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The process-wide input state. One queue for real devices and injection, drained once a frame.
struct InputState {
    std::vector<QueuedEvent> queue;
    std::vector<FingerState> fingers; // in order of arrival
    std::vector<Touch> touches;       // this frame
    std::unordered_set<std::string> keysHeld, keysDown, keysUp;
    // What waits for the next frame; swapped with the queue so neither gives up its capacity (a
    // finger moving every frame must not cost an allocation every frame).
    std::vector<QueuedEvent> later;

    void BuildFrame() {
        // Fingers that ended last frame are gone now; the rest start as stationary.
        fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                     [](const FingerState& f) {
                                         return f.phase == TouchPhase::Ended ||
                                                f.phase == TouchPhase::Canceled;
                                     }),
                      fingers.end());
        for (FingerState& f : fingers) {
            f.lastFramePosition = f.position;
            f.phase = TouchPhase::Stationary;
        }
        keysDown.clear();
        keysUp.clear();

        // A finger can begin or end only once a frame: a down and an up queued for the same frame would
        // make a touch that no reader ever sees as held, so everything from the second edge on waits for
        // the next frame. Keys likewise: a press and release in one frame become two frames.
        later.clear();
        std::unordered_set<int> fingerDeferred;
        std::unordered_set<std::string> keyEdge, keyDeferred;
        for (QueuedEvent& e : queue) {
            if (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp) {
                std::string k = Lower(e.key);
                if (keyDeferred.count(k) || keyEdge.count(k)) {
                    keyDeferred.insert(k);
                    later.push_back(std::move(e));
                    continue;
                }
                if (e.kind == EventKind::KeyDown) {
                    if (!keysHeld.count(k)) {
                        keysHeld.insert(k);
                        keysDown.insert(k);
                        keyEdge.insert(k);
                    }
                } else if (keysHeld.erase(k)) {
                    keysUp.insert(k);
                    keyEdge.insert(k);
                }
                continue;
            }
            if (fingerDeferred.count(e.fingerId)) {
                later.push_back(std::move(e));
                continue;
            }
            auto it = std::find_if(fingers.begin(), fingers.end(),
                                   [&](const FingerState& f) { return f.fingerId == e.fingerId; });
            switch (e.kind) {
            case EventKind::FingerDown:
                if (it == fingers.end()) {
                    fingers.push_back({e.fingerId, e.position, e.position, TouchPhase::Began});
                } else if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended) {
                    fingerDeferred.insert(e.fingerId);
                    later.push_back(std::move(e));
                } else {
                    // Down while already down (a lost up): treat it as a move.
                    it->position = e.position;
                    it->phase = TouchPhase::Moved;
                }
                break;
            case EventKind::FingerMove:
                if (it == fingers.end()) break; // a move without a press is hover: no touch
                if (it->phase == TouchPhase::Ended) {
                    fingerDeferred.insert(e.fingerId);
                    later.push_back(std::move(e));
                    break;
                }
                it->position = e.position;
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                break;
            case EventKind::FingerUp:
                if (it == fingers.end()) break;
                if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended) {
                    fingerDeferred.insert(e.fingerId);
                    later.push_back(std::move(e));
                } else {
                    it->phase = TouchPhase::Ended;
                }
                break;
            default:
                break;
            }
        }
        queue.swap(later);

        touches.clear();
        for (const FingerState& f : fingers) {
            Vector2 delta = f.phase == TouchPhase::Began ? Vector2::zero() : f.position - f.lastFramePosition;
            // Moved means moved: a move event back onto the same spot leaves the finger stationary.
            TouchPhase phase = f.phase;
            if (phase == TouchPhase::Moved && delta.sqrMagnitude() == 0.0f) phase = TouchPhase::Stationary;
            touches.push_back({f.fingerId, phase, f.position, delta});
        }
    }
};

InputState& State() {
    static InputState s;
    return s;
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {-1, TouchPhase::Canceled, {}, {}};
    return t[index];
}

bool Input::GetKey(std::string_view keyName) {
    return State().keysHeld.count(Lower(keyName)) > 0;
}
bool Input::GetKeyDown(std::string_view keyName) {
    return State().keysDown.count(Lower(keyName)) > 0;
}
bool Input::GetKeyUp(std::string_view keyName) {
    return State().keysUp.count(Lower(keyName)) > 0;
}
bool Input::backKeyDown() {
    return GetKeyDown("Escape");
}

void Input::InjectFingerDown(int fingerId, Vector2 pos) {
    State().queue.push_back({EventKind::FingerDown, fingerId, pos, {}});
}
void Input::InjectFingerMove(int fingerId, Vector2 pos) {
    State().queue.push_back({EventKind::FingerMove, fingerId, pos, {}});
}
void Input::InjectFingerUp(int fingerId) {
    State().queue.push_back({EventKind::FingerUp, fingerId, {}, {}});
}
void Input::InjectKey(std::string_view keyName, bool down) {
    State().queue.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, 0, {}, std::string(keyName)});
}

bool Input::IsKeyName(std::string_view keyName) {
    return Window::IsKeyName(keyName);
}

bool Input::IsFingerDown(int fingerId) {
    for (const Touch& t : State().touches)
        if (t.fingerId == fingerId) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    return false;
}

void Input::Reset() {
    InputState& s = State();
    s.queue.clear();
    s.fingers.clear();
    s.touches.clear();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
}

// Touch devices' finger ids are 64-bit and device-specific; the game sees small ids from 1 up (0 is
// the mouse).
struct InputSystem::DeviceState {
    std::unordered_map<int64_t, int> fingerIds;
    bool mouseDown = false;
    int AssignFinger(int64_t deviceId) {
        auto it = fingerIds.find(deviceId);
        if (it != fingerIds.end()) return it->second;
        int id = 1;
        for (;;) {
            bool used = false;
            for (auto& [k, v] : fingerIds)
                used |= v == id;
            if (!used) break;
            ++id;
        }
        fingerIds[deviceId] = id;
        return id;
    }
};

InputSystem::InputSystem() : devices_(std::make_unique<DeviceState>()) {}
InputSystem::~InputSystem() {
    if (window_) window_->RemoveListener(this);
}

void InputSystem::SetWindow(Window* window) {
    if (window_) window_->RemoveListener(this);
    window_ = window;
    if (window_) window_->AddListener(this);
}

void InputSystem::FrameBegin(World& world) {
    if (window_ && pumpEvents_) {
        pumping_ = &world;
        window_->PumpEvents();
        pumping_ = nullptr;
    }
    State().BuildFrame();
}

void InputSystem::OnWindowInput(const WindowEvent& e) {
    using K = WindowEvent::Kind;
    DeviceState& d = *devices_;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
        Input::InjectKey(e.key, e.kind == K::KeyDown);
        return;
    default:
        break;
    }
    if (e.device == WindowEvent::Device::Mouse) {
        // Only the held button is a finger; moving without it is hover.
        if (e.kind == K::PointerDown) {
            d.mouseDown = true;
            Input::InjectFingerDown(0, e.position);
        } else if (e.kind == K::PointerMove) {
            if (d.mouseDown) Input::InjectFingerMove(0, e.position);
        } else if (d.mouseDown) {
            d.mouseDown = false;
            Input::InjectFingerMove(0, e.position);
            Input::InjectFingerUp(0);
        }
        return;
    }
    const int id = d.AssignFinger(e.pointerId);
    if (e.kind == K::PointerDown) {
        Input::InjectFingerDown(id, e.position);
    } else if (e.kind == K::PointerMove) {
        Input::InjectFingerMove(id, e.position);
    } else {
        Input::InjectFingerMove(id, e.position);
        Input::InjectFingerUp(id);
        d.fingerIds.erase(e.pointerId);
    }
}

void InputSystem::OnWindowFocus(bool focused) {
    // The button's release goes to another window: let go here, or the finger stays down.
    if (!focused && devices_->mouseDown) {
        devices_->mouseDown = false;
        Input::InjectFingerUp(0);
    }
    UpdateBackground();
}

void InputSystem::OnWindowMinimized(bool) {
    UpdateBackground();
}

void InputSystem::UpdateBackground() {
    // Minimising usually takes the focus too, and restoring gives it back: the two events of one
    // change must make one notification, whatever order the window system sends them in.
    if (!window_) return;
    const bool background = window_->minimized() || (pauseOnFocusLoss_ && !window_->focused());
    if (background == background_) return;
    background_ = background;
    Log::Info(background ? "the application went to the background" : "the application is back in front");
    if (pumping_) pumping_->NotifyApplicationPause(background);
    if (onPause) onPause(background);
}

void InputSystem::OnWindowCloseRequested() {
    quitRequested_ = true;
    if (pumping_) pumping_->RequestQuit();
}

} // namespace engine
