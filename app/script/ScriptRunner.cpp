/*
 * Plays a text script against a running game. Loading splits the text into words and checks each
 * command against a table, so a bad line is refused before the first frame. After that BeforeFrame
 * is called ahead of each frame and runs lines until one needs a frame to pass. Work that spans
 * frames is left in a counter of frames to wait or in a list of input steps, and both are used up
 * before the next line is read. The touch and key commands inject input instead of calling the
 * game's objects, so a hidden or covered button fails as it would for a player. Commands of the
 * application's own have to be registered before loading, since the check looks them up.
 */
#include "app/script/ScriptRunner.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

namespace engine {

namespace {

// The number counts from 1 and includes blank and comment lines, so messages point at the right
// place in the file. A stored line has at least one word.
struct Line {
    int number;
    std::vector<std::string> words; // command first
};

// Splits a line into words; double quotes group words with spaces, '#' outside quotes starts a comment.
bool Tokenize(const std::string& text, std::vector<std::string>& out, std::string& error) {
    std::string cur;
    // "have" marks that a word has begun, even with no characters in it yet: this is how ""
    // becomes an empty argument. Quotes may also open inside a word, so a"b c"d is the single word
    // ab cd.
    bool inQuotes = false, have = false;
    for (char c : text) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                cur += c;
            continue;
        }
        // This also cuts in the middle of a word: Foo#1 becomes Foo unless it is quoted.
        if (c == '#') break;
        if (c == '"') {
            inQuotes = true;
            have = true;
            continue;
        }
        // getline leaves the '\r' of a Windows line ending in place; taken as a blank, it does not
        // stick to the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (have) {
                out.push_back(cur);
                cur.clear();
                have = false;
            }
            continue;
        }
        cur += c;
        have = true;
    }
    if (inQuotes) {
        error = "unterminated quote";
        return false;
    }
    if (have) out.push_back(cur);
    return true;
}

// The whole text must be a number. The isfinite test refuses "inf", "nan" and values such as 1e99
// that overflow a float.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// strtol reports overflow only through errno and never clears it, so an old ERANGE would otherwise
// refuse a good number.
bool ParseInt(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return end && end != s.c_str() && *end == '\0' && errno != ERANGE;
}

// Any object of a live scene by exact name, active or not (so the runner can tell "hidden" from "unknown").
GameObject* FindAny(World& world, const std::string& name, bool* active) {
    bool found = false;
    NameId id = Names::Lookup(name, &found);
    // Here *active is left unwritten, so callers set it to false beforehand.
    if (!found) return nullptr;
    // An active object in a later scene wins over an inactive one in an earlier scene, so the
    // inactive one is only remembered until every live scene has been searched.
    GameObject* inactive = nullptr;
    for (const auto& scene : world.scenes()) {
        if (!scene || !scene->isLive()) continue;
        if (GameObject* o = scene->FindByName(id, false)) {
            *active = true;
            return o;
        }
        if (!inactive) inactive = scene->FindByName(id, true);
    }
    *active = false;
    return inactive;
}

using Args = std::vector<std::string>;

// What is wrong with a number argument; empty when it is fine.
std::string CheckFrames(const Args& args) {
    long n = 0;
    if (!ParseInt(args[0], n) || n < 0 || n > ScriptRunner::kMaxFrames)
        return "'frames' needs a whole number from 0 to " + std::to_string(ScriptRunner::kMaxFrames) +
               ", got '" + args[0] + "'";
    return {};
}

std::string CheckWait(const Args& args) {
    float f = 0;
    if (!ParseFloat(args[0], f) || f < 0 || f > ScriptRunner::kMaxWaitSeconds)
        return "'wait' needs seconds from 0 to " + std::to_string(long(ScriptRunner::kMaxWaitSeconds)) +
               " (a day), got '" + args[0] + "'";
    return {};
}

// Only the form of the number can be checked at load time. The slider's range is known once the
// object exists, and RunSlider clamps to it.
std::string CheckSlider(const Args& args) {
    float f = 0;
    if (!ParseFloat(args[1], f)) return "'slider' needs a number for the value, got '" + args[1] + "'";
    return {};
}

std::string CheckJoystick(const Args& args) {
    float f = 0;
    for (const std::string& a : args)
        if (!ParseFloat(a, f) || f < -1 || f > 1)
            return "'joystick' needs X and Y from -1 to 1, got '" + a + "'";
    return {};
}

std::string CheckKeyName(const std::string& cmd, const Args& args) {
    if (!Input::IsKeyName(args[0]))
        return "'" + cmd + "': no key is called '" + args[0] + "' (key names as in Escape, Space, Up, W, F1)";
    return {};
}

} // namespace

// The command table and the progress of one script. pc is the next line to run, while waitFrames
// and steps hold what the last line still has to do. A failure also sets finished, so BeforeFrame
// needs to test only that.
struct ScriptRunner::Impl {
    // One command: how many arguments it takes (-1: the command's check decides), what is wrong with
    // a use of it at load time (empty when fine), and what it does when its line runs.
    struct Entry {
        int arity = -1;
        std::function<std::string(const Args&)> check;
        std::function<bool(World&, float dt, const Args&, std::string* err)> run;
    };

    std::string file;
    std::vector<Line> lines;
    std::map<std::string, Entry> commands;
    size_t pc = 0;
    int64_t waitFrames = 0;
    bool failed = false, finished = false, quit = false;
    std::string error;

    // A command in progress across frames: a list of input steps, one per frame.
    std::vector<std::function<void()>> steps;
    // Index of the next entry of steps to run; it goes back to 0 whenever the list is cleared.
    size_t step = 0;

    std::map<std::string, int> pressedFingers; // press NAME -> finger until release NAME
    // Tap and slider use kFingerId and the joystick the one after it, so held presses start two
    // above. Each press takes a fresh number, which lets several be held at once.
    int nextPressFinger = kFingerId + 2;
    // Whether the joystick's finger is still down from an earlier command.
    bool joystickDown = false;

    Impl() {
        using Run = bool (Impl::*)(World&, float, const Args&, std::string*);
        // Wraps a member function so that built-in and registered commands have one call form. The
        // wrapper keeps this pointer, so an Impl must stay at its address; the runner holds it
        // through a pointer.
        auto add = [this](const char* name, int arity, std::function<std::string(const Args&)> check,
                          Run run) {
            commands[name] = Entry{arity, std::move(check),
                                   [this, run](World& w, float dt, const Args& a, std::string* e) {
                                       return (this->*run)(w, dt, a, e);
                                   }};
        };
        // Builds a key check that knows its command's name, so the three key commands share one
        // test and still name themselves in the message.
        auto key = [](const char* name) { return [name](const Args& a) { return CheckKeyName(name, a); }; };
        add("frames", 1, CheckFrames, &Impl::RunFrames);
        add("wait", 1, CheckWait, &Impl::RunWait);
        add("tap", 1, {}, &Impl::RunTap);
        add("press", 1, {}, &Impl::RunPress);
        add("release", 1, {}, &Impl::RunRelease);
        add("slider", 2, CheckSlider, &Impl::RunSlider);
        add("joystick", 2, CheckJoystick, &Impl::RunJoystick);
        add("key", 1, key("key"), &Impl::RunKey);
        add("keydown", 1, key("keydown"), &Impl::RunKeyDown);
        add("keyup", 1, key("keyup"), &Impl::RunKeyUp);
        add("quit", 0, {}, &Impl::RunQuit);
    }

    std::string At(int line, const std::string& msg) const {
        return file + ":" + std::to_string(line) + ": " + msg;
    }

    // Always returns false, so a caller can end the script and return in one statement.
    bool Fail(int line, const std::string& msg) {
        failed = true;
        finished = true;
        error = At(line, msg);
        return false;
    }

    // What is wrong with a line before the game starts; empty when it can run.
    std::string Check(const std::string& cmd, const Args& args) const {
        auto it = commands.find(cmd);
        if (it == commands.end()) return "unknown command '" + cmd + "'";
        const Entry& e = it->second;
        int argc = static_cast<int>(args.size());
        // The count is tested first because the built-in checks and commands index their arguments
        // without looking at the size.
        if (e.arity >= 0 && argc != e.arity)
            return "'" + cmd + "' takes " + std::to_string(e.arity) + " argument" +
                   (e.arity == 1 ? "" : "s") + ", got " + std::to_string(argc);
        return e.check ? e.check(args) : std::string{};
    }

    // The screen point where a finger would land on the object, after checking the event system would
    // give that finger to the object (or something inside it).
    bool TapPoint(World& world, const std::string& name, Vector2* point, std::string* err,
                  Vector2* at = nullptr) {
        // Writes the point only on success and the error only on failure. The tests go from the
        // plainest cause to the subtlest: unknown, hidden, not UI, nothing hit, covered.
        bool active = false;
        GameObject* o = FindAny(world, name, &active);
        if (!o) {
            *err = "unknown object '" + name + "'";
            return false;
        }
        if (!active) {
            *err = "cannot touch '" + name + "': it is hidden";
            return false;
        }
        if (!o->GetComponentInParent<Canvas>()) {
            *err = "'" + name + "' is not a UI object";
            return false;
        }
        // RunSlider passes its handle's position here, since the middle of a slider is usually not
        // where the handle is.
        Vector2 p = at ? *at : RectTransform::LayoutOf(o).ScreenRect().center();
        GameObject* hit = UISystem::Raycast(p);
        if (!hit) {
            *err = "cannot touch '" + name + "': nothing under it catches the finger";
            return false;
        }
        // The ray may meet a label or an image inside the object, which still counts as touching
        // it.
        if (!hit->IsChildOf(o)) {
            *err = "cannot touch '" + name + "': covered by '" + hit->name() + "'";
            return false;
        }
        *point = p;
        return true;
    }

    Joystick* FindJoystick(World& world) {
        for (const auto& scene : world.scenes()) {
            if (!scene || !scene->isLive()) continue;
            Joystick* found = nullptr;
            // The callback has no way to stop the walk, so the test of found keeps the first
            // match.
            scene->ForEachObject([&](GameObject* o) {
                if (!found && o->activeInHierarchy())
                    if (Joystick* j = o->GetComponent<Joystick>(); j && j->isActiveAndEnabled()) found = j;
            });
            if (found) return found;
        }
        return nullptr;
    }

    // The built-in commands. Each returns false on error (err set) and sets waitFrames or steps when
    // it needs frames to pass.
    bool RunFrames(World&, float, const Args& args, std::string*) {
        // The result needs no test, as CheckFrames accepted the same text at load. With 3,
        // BeforeFrame lets three frames run and takes the next line on the fourth call; with 0 the
        // next line runs in the same call.
        long n = 0;
        ParseInt(args[0], n);
        waitFrames = n;
        return true;
    }

    bool RunWait(World&, float dt, const Args& args, std::string*) {
        float s = 0;
        ParseFloat(args[0], s);
        // Part of a step counts as a whole one: 0.04 s at 1/60 is 2.4 steps and waits 3 frames.
        // The small amount taken off below absorbs rounding, so a quotient of 60.000004 gives 60
        // frames and not 61. A wait of 0 comes out as 0.
        float step = dt > 0 ? dt : 1.0f / 60.0f;
        // At most a day over the shortest step the app allows: far inside 64 bits.
        waitFrames = static_cast<int64_t>(std::ceil(double(s / step) - 1e-4));
        return true;
    }

    bool RunTap(World& world, float, const Args& args, std::string* err) {
        Vector2 p;
        if (!TapPoint(world, args[0], &p, err)) return false;
        // The finger goes down now and up in a step before the following frame, so the game sees
        // one frame with it down. A tap therefore takes two frames.
        Input::InjectFingerDown(kFingerId, p);
        steps = {[] { Input::InjectFingerUp(kFingerId); }};
        return true;
    }

    bool RunPress(World& world, float, const Args& args, std::string* err) {
        if (pressedFingers.count(args[0])) {
            *err = "'" + args[0] + "' is already pressed";
            return false;
        }
        Vector2 p;
        if (!TapPoint(world, args[0], &p, err)) return false;
        // The number is taken only after the touch point was accepted, so a refused press leaves
        // nothing to release.
        int finger = nextPressFinger++;
        pressedFingers[args[0]] = finger;
        Input::InjectFingerDown(finger, p);
        // One frame passes so that the game sees the finger before the next line acts.
        waitFrames = 1;
        return true;
    }

    bool RunRelease(World&, float, const Args& args, std::string* err) {
        auto it = pressedFingers.find(args[0]);
        if (it == pressedFingers.end()) {
            *err = "'" + args[0] + "' is not pressed";
            return false;
        }
        // The finger is found by the name given to press and not through the object, so the
        // release works even if the object has been hidden since.
        Input::InjectFingerUp(it->second);
        pressedFingers.erase(it);
        waitFrames = 1;
        return true;
    }

    bool RunSlider(World& world, float, const Args& args, std::string* err) {
        bool active = false;
        GameObject* o = FindAny(world, args[0], &active);
        if (!o) {
            *err = "unknown object '" + args[0] + "'";
            return false;
        }
        Slider* s = o->GetComponent<Slider>();
        if (!s) {
            *err = "'" + args[0] + "' is not a slider";
            return false;
        }
        float target = 0;
        ParseFloat(args[1], target);
        // Press the handle where it is drawn (or the slider's centre when it has no handle).
        Vector2 start;
        // Without a handle TapPoint gets no point and falls back to the centre.
        Vector2 handlePoint = s->ScreenPointForValue(s->value());
        if (!TapPoint(world, args[0], &start, err, s->handleRect ? &handlePoint : nullptr)) return false;
        // Sorted because the slider's minimum may be greater than its maximum, and the clamp needs
        // the lower bound first.
        float lo = Mathf::Min(s->minValue(), s->maxValue()), hi = Mathf::Max(s->minValue(), s->maxValue());
        float clamped = Mathf::Clamp(target, lo, hi);
        Vector2 delta = s->ScreenPointForValue(clamped) - s->ScreenPointForValue(s->value());
        // At an end of the range, drag a little past it, as a player would: the value then lands
        // exactly on the end and not a rounding error short of it.
        if (clamped == lo || clamped == hi) {
            // Points along the track from the low end to the high one, whichever way it is drawn.
            // If the ends are 200 pixels apart, going from the middle to the high end gives a
            // delta of 100 and then 104; to the low end it is -104. Ends that share a point have
            // no direction, and the length test avoids dividing by zero.
            Vector2 dir = s->ScreenPointForValue(hi) - s->ScreenPointForValue(lo);
            float len = dir.magnitude();
            if (len > 0) delta = delta + dir / len * (clamped == hi ? 4.0f : -4.0f);
        }
        Input::InjectFingerDown(kFingerId, start);
        const int moves = 4;
        steps.clear();
        for (int i = 1; i <= moves; ++i) {
            // Four equal moves, one a frame: a delta of 104 is reached through 26, 52, 78 and 104.
            // The point is captured by value because the step runs after this function has
            // returned.
            Vector2 p = start + delta * (static_cast<float>(i) / moves);
            steps.push_back([p] { Input::InjectFingerMove(kFingerId, p); });
        }
        steps.push_back([] { Input::InjectFingerUp(kFingerId); });
        return true;
    }

    bool RunJoystick(World& world, float, const Args& args, std::string* err) {
        float x = 0, y = 0;
        ParseFloat(args[0], x);
        ParseFloat(args[1], y);
        const int finger = kFingerId + 1;
        // Zero on both axes lets go of the stick. It passes one frame even when no finger was
        // down.
        if (x == 0 && y == 0) {
            if (joystickDown) Input::InjectFingerUp(finger);
            joystickDown = false;
            waitFrames = 1;
            return true;
        }
        Joystick* j = FindJoystick(world);
        if (!j) {
            *err = "no active joystick";
            return false;
        }
        // The arguments are fractions of half the joystick's size: on a 200 by 200 rectangle, 0.5
        // and -1 aim 50 to the right of the centre and 100 along negative y.
        Rect r = RectTransform::LayoutOf(j->gameObject()).ScreenRect();
        Vector2 target = r.center() + Vector2{x * r.width * 0.5f, y * r.height * 0.5f};
        // A first use presses the centre and moves a frame later, so the stick sees a drag begin.
        // The finger then stays down, and later commands only move it until a 0 0 releases it.
        if (!joystickDown) {
            Vector2 c;
            if (!TapPoint(world, j->gameObject()->name(), &c, err)) return false;
            Input::InjectFingerDown(finger, c);
            joystickDown = true;
            steps = {[finger, target] { Input::InjectFingerMove(finger, target); }};
        } else {
            Input::InjectFingerMove(finger, target);
            waitFrames = 1;
        }
        return true;
    }

    bool RunKey(World&, float, const Args& args, std::string*) {
        // Copied because the arguments are gone by the time the step lets the key up.
        std::string k = args[0];
        Input::InjectKey(k, true);
        steps = {[k] { Input::InjectKey(k, false); }};
        return true;
    }

    // The key stays down across the following lines until a keyup. Unlike press, nothing here
    // records it, so a keyup without a keydown is not an error of the script.
    bool RunKeyDown(World&, float, const Args& args, std::string*) {
        Input::InjectKey(args[0], true);
        waitFrames = 1;
        return true;
    }

    bool RunKeyUp(World&, float, const Args& args, std::string*) {
        Input::InjectKey(args[0], false);
        waitFrames = 1;
        return true;
    }

    // The flag makes BeforeFrame end the script at once, so later lines do not run; the request
    // tells the world as well.
    bool RunQuit(World& world, float, const Args&, std::string*) {
        quit = true;
        world.RequestQuit();
        return true;
    }

    // Runs one line. Returns false on error (err set).
    bool Run(World& world, float dt, const Line& line, std::string* err) {
        // Loading skips lines without words, so there is a first word to leave out here.
        Args args(line.words.begin() + 1, line.words.end());
        auto it = commands.find(line.words[0]);
        if (it == commands.end()) {
            *err = "unknown command '" + line.words[0] + "'";
            return false;
        }
        return it->second.run(world, dt, args, err);
    }
};

ScriptRunner::ScriptRunner() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the pointer needs the complete Impl.
ScriptRunner::~ScriptRunner() = default;

// A name already in the table is replaced, built-in or not. The arity stays -1, so counting
// arguments is up to the check, and without a check any arguments pass at load. These commands set
// no wait and no steps, so the script goes on to its next line before the same frame.
void ScriptRunner::RegisterCommand(const std::string& name, Command c, Command check) {
    Impl::Entry e;
    if (check)
        e.check = [check = std::move(check), name](const Args& args) {
            // A check that refuses without giving a reason still yields a message, since an empty
            // text would mean the line is fine.
            std::string why;
            if (check(args, &why)) return std::string{};
            return why.empty() ? "bad arguments for '" + name + "'" : why;
        };
    e.run = [c = std::move(c)](World&, float, const Args& args, std::string* err) { return c(args, err); };
    impl_->commands[name] = std::move(e);
}

bool ScriptRunner::Load(const std::string& path, std::string* error) {
    ReadError readError;
    auto text = FileSystem::ReadText(path, kMaxFileBytes, &readError);
    if (!text) {
        // A file that cannot be read has no line to name, so the reader's message is kept as it
        // is. Being finished makes BeforeFrame return false.
        impl_->failed = true;
        impl_->finished = true;
        impl_->error = readError.message;
        if (error) *error = impl_->error;
        return false;
    }
    return LoadText(*text, path, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string* error) {
    Impl& im = *impl_;
    im.file = name;
    im.lines.clear();
    im.pc = 0;
    im.failed = im.finished = im.quit = false;
    im.error.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Takes the line number by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& msg) {
        im.Fail(number, msg);
        if (error) *error = im.error;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        Line line{number, {}};
        std::string tokErr;
        if (!Tokenize(raw, line.words, tokErr)) return fail(tokErr);
        if (line.words.empty()) continue;
        Args args(line.words.begin() + 1, line.words.end());
        // Stops at the first bad line. The lines before it stay stored, but Fail has set finished,
        // so none of them will run.
        if (std::string why = im.Check(line.words[0], args); !why.empty()) return fail(why);
        im.lines.push_back(std::move(line));
    }
    return true;
}

// True means run the frame and call again; false means the script is over, by its end, a quit or a
// failure. Call it exactly once per frame, as each call uses up one waiting frame or one step.
bool ScriptRunner::BeforeFrame(World& world, float dt) {
    Impl& im = *impl_;
    if (im.finished) return false;
    for (;;) {
        if (im.waitFrames > 0) {
            --im.waitFrames;
            return true;
        }
        // Only one step runs per call, so the game sees a drag as separate movements. The list is
        // cleared after its last step, which lets the next call read a new line.
        if (im.step < im.steps.size()) {
            im.steps[im.step++]();
            if (im.step == im.steps.size()) {
                im.steps.clear();
                im.step = 0;
            }
            return true;
        }
        // Tested after the waits and steps, so a last line such as "frames 5" still gets its five
        // frames.
        if (im.pc >= im.lines.size()) {
            im.finished = true;
            return false;
        }
        const Line& line = im.lines[im.pc++];
        std::string err;
        im.steps.clear();
        im.step = 0;
        // A registered command may fail without a message, hence the fallback text.
        if (!im.Run(world, dt, line, &err)) return im.Fail(line.number, err.empty() ? "failed" : err);
        // Otherwise a command that set waitFrames goes round the loop and returns at the top,
        // while one that needs no frame is followed directly by the next line.
        if (im.quit) {
            im.finished = true;
            return false;
        }
        // A command that started a finger or key lets a frame pass before the next step.
        if (!im.steps.empty()) return true;
    }
}

bool ScriptRunner::failed() const {
    return impl_->failed;
}
const std::string& ScriptRunner::error() const {
    return impl_->error;
}
// Also true after a failure or a quit; failed and quitRequested tell these apart.
bool ScriptRunner::finished() const {
    return impl_->finished;
}
bool ScriptRunner::quitRequested() const {
    return impl_->quit;
}

} // namespace engine
