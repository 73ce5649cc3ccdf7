#include "platform/ui/KeyBindings.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {
enum class Kind { Button, Slider, SliderNotches, Joystick };
struct Binding {
    Kind kind = Kind::Button;
    std::string keys[4];
    std::string target;
    float direction = 1, rate = 1;
    int notchesAbove = 1, notchesBelow = 1;
    // Run-time state.
    Handle<GameObject> held;
    float accumulated = 0;
    bool joystickActive = false;
    float untilRepeat = 0; // seconds until a held notch key steps again
    bool searched = false; // the joystick was looked for while its keys are held
};

// The first pause before a held notch key repeats, as a keyboard's own repeat has.
constexpr float kNotchRepeatDelay = 0.3f;
std::vector<Binding>& Table() {
    static std::vector<Binding> t;
    return t;
}

// Key presses act as fingers of their own, well away from real ones.
int PseudoFinger(size_t index) {
    return -1000 - static_cast<int>(index);
}

// Whether a finger put on the control would land on it: it is shown, and the top-most raycast target at
// its centre is the control or something inside it (a later sibling panel over it covers it).
bool Reachable(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    GameObject* hit = UISystem::Raycast(RectTransform::LayoutOf(o).ScreenRect().center());
    return hit && hit->IsChildOf(o);
}

// While time stands still a key must not build up what a finger's drag or stick would only deliver
// once time runs again (a throttle opened behind the pause menu drives off on resume).
bool TimeStands() {
    return Time::timeScale() <= 0.0f;
}

void Send(GameObject* target, PointerEventType type, int finger) {
    PointerEventData d;
    d.fingerId = finger;
    d.fromKey = true;
    d.pointerPress = target;
    d.hitObject = target;
    UISystem::Execute(target, type, d);
}
// The next notch strictly beyond `value` in `direction` (a finger may have left the slider between
// two), within the range; a held key (`stopAtZero`) goes no further than 0 from either side.
float NextNotch(float value, float direction, float lo, float hi, int above, int below, bool stopAtZero) {
    const float stepUp = hi > 0 ? hi / static_cast<float>(above > 0 ? above : 1) : 0.0f;
    const float stepDown = lo < 0 ? -lo / static_cast<float>(below > 0 ? below : 1) : 0.0f;
    // A little slack, so a value a rounding step short of a notch counts as on it.
    constexpr float kSlack = 1e-4f;
    if (stopAtZero && std::fabs(value) <= kSlack) return value;
    float next;
    if (direction > 0) {
        if (value < -kSlack && stepDown > 0) {
            next = std::ceil((value + kSlack) / stepDown) * stepDown;
            if (next <= value + kSlack) next += stepDown;
            if (stopAtZero) next = std::min(next, 0.0f);
        } else if (stepUp > 0) {
            next = (std::floor((std::max(value, 0.0f) + kSlack) / stepUp) + 1.0f) * stepUp;
        } else {
            next = value;
        }
    } else {
        if (value > kSlack && stepUp > 0) {
            next = std::floor((value - kSlack) / stepUp) * stepUp;
            if (next >= value - kSlack) next -= stepUp;
            if (stopAtZero) next = std::max(next, 0.0f);
        } else if (stepDown > 0) {
            next = -(std::floor((std::max(-value, 0.0f) + kSlack) / stepDown) + 1.0f) * stepDown;
        } else {
            next = value;
        }
    }
    return Mathf::Clamp(next, lo, hi);
}
} // namespace

void KeyBindings::BindButton(std::string_view key, std::string_view name) {
    Binding b;
    b.kind = Kind::Button;
    b.keys[0] = std::string(key);
    b.target = std::string(name);
    Table().push_back(std::move(b));
}

void KeyBindings::BindSlider(std::string_view key, std::string_view name, float direction,
                             float rangePerSecond) {
    Binding b;
    b.kind = Kind::Slider;
    b.keys[0] = std::string(key);
    b.target = std::string(name);
    b.direction = direction;
    b.rate = rangePerSecond;
    Table().push_back(std::move(b));
}

void KeyBindings::BindSliderNotches(std::string_view key, std::string_view name, float direction,
                                    int notchesAbove, int notchesBelow, float repeatSeconds) {
    Binding b;
    b.kind = Kind::SliderNotches;
    b.keys[0] = std::string(key);
    b.target = std::string(name);
    b.direction = direction;
    b.notchesAbove = notchesAbove;
    b.notchesBelow = notchesBelow;
    b.rate = repeatSeconds;
    Table().push_back(std::move(b));
}

void KeyBindings::BindJoystick(std::string_view up, std::string_view left, std::string_view down,
                               std::string_view right, std::string_view name) {
    Binding b;
    b.kind = Kind::Joystick;
    b.keys[0] = std::string(up);
    b.keys[1] = std::string(left);
    b.keys[2] = std::string(down);
    b.keys[3] = std::string(right);
    b.target = std::string(name);
    Table().push_back(std::move(b));
}

void KeyBindings::Clear() {
    Table().clear();
}
int KeyBindings::bindingCount() {
    return static_cast<int>(Table().size());
}

void KeyBindings::Process(float dt) {
    auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        Binding& b = table[i];
        int finger = PseudoFinger(i);
        switch (b.kind) {
        case Kind::Button: {
            if (Input::GetKeyDown(b.keys[0]) && !b.held) {
                GameObject* o = GameObject::Find(b.target);
                if (o && o->GetComponent<Button>() && Reachable(o)) {
                    b.held.Reset(o);
                    Send(o, PointerEventType::PointerDown, finger);
                }
            }
            if (Input::GetKeyUp(b.keys[0]) && b.held) {
                GameObject* o = b.held.get();
                b.held.Reset();
                if (o) {
                    Send(o, PointerEventType::PointerUp, finger);
                    // Like a finger, it clicks only when it lifts over the control it pressed.
                    if (Reachable(o)) Send(o, PointerEventType::PointerClick, finger);
                }
            }
            break;
        }
        case Kind::Slider: {
            if (Input::GetKeyDown(b.keys[0]) && !b.held) {
                GameObject* o = GameObject::Find(b.target);
                Slider* s = o ? o->GetComponent<Slider>() : nullptr;
                if (s && s->interactable && Reachable(o) && !TimeStands()) {
                    b.held.Reset(o);
                    b.accumulated = s->value();
                    Send(o, PointerEventType::PointerDown, finger);
                }
            }
            if (GameObject* o = b.held.get()) {
                Slider* s = o->GetComponent<Slider>();
                if (s && Input::GetKey(b.keys[0]) && o->activeInHierarchy() && !TimeStands()) {
                    float lo = s->minValue(), hi = s->maxValue();
                    b.accumulated =
                        Mathf::Clamp(b.accumulated + b.direction * b.rate * (hi - lo) * dt, lo, hi);
                    s->SetValue(b.accumulated);
                }
                if (!Input::GetKey(b.keys[0]) || !o->activeInHierarchy()) {
                    b.held.Reset();
                    Send(o, PointerEventType::PointerUp, finger);
                }
            }
            break;
        }
        case Kind::SliderNotches: {
            const bool pressed = Input::GetKeyDown(b.keys[0]);
            if (!Input::GetKey(b.keys[0]) && !pressed) {
                b.held.Reset();
                break;
            }
            bool step = false;
            if (pressed) {
                b.held.Reset(GameObject::Find(b.target));
                b.untilRepeat = kNotchRepeatDelay;
                step = true;
            } else if (b.held && !TimeStands()) {
                b.untilRepeat -= dt;
                if (b.untilRepeat <= 0.0f) {
                    b.untilRepeat += b.rate > 0.0f ? b.rate : kNotchRepeatDelay;
                    step = true;
                }
            }
            GameObject* o = b.held.get();
            Slider* s = o ? o->GetComponent<Slider>() : nullptr;
            // Only where a finger could move it, and never under a finger that holds it.
            if (!step || !s || !s->interactable || s->isPressed() || !Reachable(o) || TimeStands()) break;
            const float next = NextNotch(s->value(), b.direction, s->minValue(), s->maxValue(),
                                         b.notchesAbove, b.notchesBelow, !pressed);
            // A press first, so the game stops whatever the control was doing on its own (a spring
            // back); the slider lets go of this key's finger again at once, without the release a
            // drag would end with, so the notch stays and a finger can take the slider at any time.
            PointerEventData d;
            d.fingerId = finger;
            d.fromKey = true;
            d.pointerPress = o;
            d.hitObject = o;
            UISystem::Execute(o, PointerEventType::PointerDown, d);
            s->SetValue(next);
            s->OnPointerUp(d);
            break;
        }
        case Kind::Joystick: {
            Vector2 raw{(Input::GetKey(b.keys[3]) ? 1.0f : 0.0f) - (Input::GetKey(b.keys[1]) ? 1.0f : 0.0f),
                        (Input::GetKey(b.keys[0]) ? 1.0f : 0.0f) - (Input::GetKey(b.keys[2]) ? 1.0f : 0.0f)};
            bool any = raw.x != 0 || raw.y != 0;
            if (!any && !b.joystickActive) {
                b.searched = false;
                break;
            }
            // Looked up once and kept, hidden or not, until it goes: a name search scans the whole scene,
            // and the walking stick, hidden while driving, would otherwise be searched for in every frame
            // its keys are held. One that is hidden or gone is looked for again only when a key of it
            // goes down (a scene may show another stick of that name).
            GameObject* o = b.held.get();
            if (!o || !o->activeInHierarchy()) {
                const bool pressed = Input::GetKeyDown(b.keys[0]) || Input::GetKeyDown(b.keys[1]) ||
                                     Input::GetKeyDown(b.keys[2]) || Input::GetKeyDown(b.keys[3]);
                if (pressed || !b.searched) {
                    if (GameObject* found = GameObject::Find(b.target)) {
                        o = found;
                        b.held.Reset(found);
                    }
                    b.searched = true;
                }
                if (o && !o->activeInHierarchy()) break; // a hidden stick takes no keys
            }
            // A deflection starts only where a finger could start one; once held it follows the keys
            // (letting go always centres the stick).
            if (!b.joystickActive && (!Reachable(o) || TimeStands())) break;
            Joystick* j = o ? o->GetComponent<Joystick>() : nullptr;
            if (!j || j->isPressed()) break; // a finger on the stick wins
            j->SetInput(raw);
            b.joystickActive = any;
            break;
        }
        }
    }
}

} // namespace engine
