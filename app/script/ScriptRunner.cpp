/*
 * Plays a text script as a player's input. LoadText splits and checks the whole text first, so a
 * bad line is refused before anything runs; BeforeFrame, called once ahead of each frame, then
 * runs lines until one needs a frame to pass. A line asks for that by setting waitFrames or by
 * queuing steps, of which one runs per frame. Commands of the application must be registered
 * before loading, because loading refuses unknown names. The first error ends the script for good
 * until another load.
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

// The number counts blank and comment lines too, so messages match the text file. A stored line
// has at least one word, which lets Run read words[0].
struct Line {
    int number;
    std::vector<std::string> words; // command first
};

// Built-in commands and how many arguments each takes.
const std::map<std::string, int>& Builtins() {
    // LoadText compares these counts with the line before CheckBuiltin or Run index into the
    // arguments, so a new command needs its right count here.
    static const std::map<std::string, int> m = {
        {"frames", 1},   {"wait", 1}, {"tap", 1},     {"press", 1}, {"release", 1}, {"slider", 2},
        {"joystick", 2}, {"key", 1},  {"keydown", 1}, {"keyup", 1}, {"quit", 0},
    };
    return m;
}

// Splits a line into words; double quotes group words with spaces, '#' outside quotes starts a comment.
bool Tokenize(const std::string& text, std::vector<std::string>& out, std::string& error) {
    std::string cur;
    // The have flag marks a word as begun even while cur is empty, so a pair of quotes with
    // nothing inside still yields an empty word. Quotes may also sit inside a word: a"b c"d
    // becomes the single word "ab cd".
    bool inQuotes = false, have = false;
    for (char c : text) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                cur += c;
            continue;
        }
        // This also cuts a word short: in tap Shop#2 the words are "tap" and "Shop", the latter
        // pushed after the loop.
        if (c == '#') break;
        if (c == '"') {
            inQuotes = true;
            have = true;
            continue;
        }
        // The '\r' counts as a blank because getline removes only the '\n' of a Windows line end.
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

// strtof also reads "inf" and "nan". NaN would slip through range checks of the form f < 0 || f >
// max, since both comparisons are false, so anything not finite is refused here.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// strtol reports overflow only through errno and leaves it alone on success, hence the reset
// first; otherwise an older ERANGE would refuse a good number.
bool ParseInt(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return end && end != s.c_str() && *end == '\0' && errno != ERANGE;
}

// What is wrong with a built-in command's arguments; empty when they are fine.
std::string CheckBuiltin(const std::string& cmd, const std::vector<std::string>& args) {
    float f = 0;
    long n = 0;
    if (cmd == "frames" && (!ParseInt(args[0], n) || n < 0 || n > ScriptRunner::kMaxFrames))
        return "'frames' needs a whole number from 0 to " + std::to_string(ScriptRunner::kMaxFrames) +
               ", got '" + args[0] + "'";
    if (cmd == "wait" && (!ParseFloat(args[0], f) || f < 0 || f > ScriptRunner::kMaxWaitSeconds))
        return "'wait' needs seconds from 0 to " + std::to_string(long(ScriptRunner::kMaxWaitSeconds)) +
               " (a day), got '" + args[0] + "'";
    if (cmd == "slider" && !ParseFloat(args[1], f))
        return "'slider' needs a number for the value, got '" + args[1] + "'";
    if (cmd == "joystick")
        for (const std::string& a : args)
            if (!ParseFloat(a, f) || f < -1 || f > 1)
                return "'joystick' needs X and Y from -1 to 1, got '" + a + "'";
    if ((cmd == "key" || cmd == "keydown" || cmd == "keyup") && !Input::IsKeyName(args[0]))
        return "'" + cmd + "': no key is called '" + args[0] + "' (key names as in Escape, Space, Up, W, F1)";
    return {};
}

// Any object of a live scene by exact name, active or not (so the runner can tell "hidden" from "unknown").
GameObject* FindAny(World& world, const std::string& name, bool* active) {
    // A name the table does not hold ends the search before any scene is walked.
    bool found = false;
    NameId id = Names::Lookup(name, &found);
    if (!found) return nullptr;
    GameObject* inactive = nullptr;
    for (const auto& scene : world.scenes()) {
        if (!scene || !scene->isLive()) continue;
        if (GameObject* o = scene->FindByName(id, false)) {
            *active = true;
            return o;
        }
        // Only the first inactive match is kept, and the loop goes on, so an active object in a
        // later scene wins over a hidden one in an earlier scene.
        if (!inactive) inactive = scene->FindByName(id, true);
    }
    *active = false;
    return inactive;
}

} // namespace

// The state of one script between frames. pc is the next line to run, waitFrames the frames still
// to let pass, and steps the rest of the line in progress. failed implies finished, while finished
// alone also covers a normal end or a quit.
struct ScriptRunner::Impl {
    std::string file;
    std::vector<Line> lines;
    std::map<std::string, Command> commands;
    std::map<std::string, Command> checks;
    size_t pc = 0;
    int64_t waitFrames = 0;
    bool failed = false, finished = false, quit = false;
    std::string error;

    // A command in progress across frames: a list of input steps, one per frame.
    std::vector<std::function<void()>> steps;
    size_t step = 0;

    // Keyed by the name as written in the script, so release needs the same spelling as press.
    std::map<std::string, int> pressedFingers; // press NAME -> finger until release NAME
    // kFingerId serves tap and slider and the next id the joystick, so presses start two above.
    // Each press takes a new id, which lets several fingers stay down while others tap.
    int nextPressFinger = kFingerId + 2;
    bool joystickDown = false;

    std::string At(int line, const std::string& msg) const {
        return file + ":" + std::to_string(line) + ": " + msg;
    }

    // Returns false so callers can fail and return in one statement; setting finished keeps
    // BeforeFrame from running further lines.
    bool Fail(int line, const std::string& msg) {
        failed = true;
        finished = true;
        error = At(line, msg);
        return false;
    }

    // The screen point where a finger would land on the object, after checking the event system would
    // give that finger to the object (or something inside it).
    bool TapPoint(World& world, const std::string& name, Vector2* point, std::string* err,
                  Vector2* at = nullptr) {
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
        // A caller may give its own point, as slider does for its handle; otherwise the centre of
        // the object's rectangle is used.
        Vector2 p = at ? *at : RectTransform::LayoutOf(o).ScreenRect().center();
        GameObject* hit = UISystem::Raycast(p);
        if (!hit) {
            *err = "cannot touch '" + name + "': nothing under it catches the finger";
            return false;
        }
        // A hit on something inside the object counts, such as a label on a button. A hit on
        // anything else means the finger would go to another object, so the script stops with an
        // error instead of pressing the wrong thing.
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
            // The walk goes on after a match, so the test on found keeps the first joystick and
            // skips the rest.
            scene->ForEachObject([&](GameObject* o) {
                if (!found && o->activeInHierarchy())
                    if (Joystick* j = o->GetComponent<Joystick>(); j && j->isActiveAndEnabled()) found = j;
            });
            if (found) return found;
        }
        return nullptr;
    }

    // Runs one line. Returns false on error (err set). Sets waitFrames or steps for multi-frame commands.
    bool Run(World& world, float dt, const Line& line, std::string* err) {
        const std::string& cmd = line.words[0];
        std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        // Registered commands come first, as in LoadText, so one registered under a built-in name
        // replaces it. On success the next line runs in the same frame unless a wait or steps were
        // set.
        auto reg = commands.find(cmd);
        if (reg != commands.end()) return reg->second(args, err);

        if (cmd == "frames") {
            // The results of the parse calls in this method are ignored because LoadText has
            // already refused arguments that do not parse.
            long n = 0;
            ParseInt(args[0], n);
            waitFrames = n;
            return true;
        }
        if (cmd == "wait") {
            float s = 0;
            ParseFloat(args[0], s);
            // The wait is rounded up to whole frames, less a small allowance for float error: at
            // 1/60 s, 0.51 s is about 30.6 and gives 31 frames, while a quotient of 30.00001 for
            // 0.5 s still gives 30. A wait of 0 gives 0, so the next line follows in the same
            // frame.
            float step = dt > 0 ? dt : 1.0f / 60.0f;
            // At most a day over the shortest step the app allows: far inside 64 bits.
            waitFrames = static_cast<int64_t>(std::ceil(double(s / step) - 1e-4));
            return true;
        }
        if (cmd == "tap") {
            Vector2 p;
            if (!TapPoint(world, args[0], &p, err)) return false;
            // The finger goes down for this frame and up ahead of the next, so a tap takes two
            // frames and the game sees both states.
            Input::InjectFingerDown(kFingerId, p);
            steps = {[] { Input::InjectFingerUp(kFingerId); }};
            return true;
        }
        if (cmd == "press") {
            // A second press under the same name would overwrite the finger id and leave the first
            // finger with no way to be lifted.
            if (pressedFingers.count(args[0])) {
                *err = "'" + args[0] + "' is already pressed";
                return false;
            }
            Vector2 p;
            if (!TapPoint(world, args[0], &p, err)) return false;
            int finger = nextPressFinger++;
            pressedFingers[args[0]] = finger;
            Input::InjectFingerDown(finger, p);
            // One frame passes before the next line, so the touch is seen on its own.
            waitFrames = 1;
            return true;
        }
        if (cmd == "release") {
            // Looks only at the recorded fingers and not at the scene, so a press can be released
            // after its object was hidden or removed.
            auto it = pressedFingers.find(args[0]);
            if (it == pressedFingers.end()) {
                *err = "'" + args[0] + "' is not pressed";
                return false;
            }
            Input::InjectFingerUp(it->second);
            pressedFingers.erase(it);
            waitFrames = 1;
            return true;
        }
        if (cmd == "slider") {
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
            Vector2 handlePoint = s->ScreenPointForValue(s->value());
            // TapPoint repeats the search by name and also refuses a hidden or covered slider,
            // which is why the active flag is not read here.
            if (!TapPoint(world, args[0], &start, err, s->handleRect ? &handlePoint : nullptr)) return false;
            // The two limits are sorted because a slider may have its minimum above its maximum,
            // and Clamp needs them in order.
            float lo = Mathf::Min(s->minValue(), s->maxValue()), hi = Mathf::Max(s->minValue(), s->maxValue());
            float clamped = Mathf::Clamp(target, lo, hi);
            // The drag is the distance between the points of the two values, added to wherever the
            // finger went down, so it works from the handle and from the centre alike.
            Vector2 delta = s->ScreenPointForValue(clamped) - s->ScreenPointForValue(s->value());
            // At an end of the range, drag a little past it, as a player would: the value then lands
            // exactly on the end and not a rounding error short of it.
            if (clamped == lo || clamped == hi) {
                // The direction runs from the low to the high end, so the extra 4 units point
                // outwards at either end. With both ends on one point the length is 0 and the
                // division is skipped. Example: from 5 to 10 on a range of 0 to 10 drawn 200 units
                // wide, the drag is 100 + 4 = 104.
                Vector2 dir = s->ScreenPointForValue(hi) - s->ScreenPointForValue(lo);
                float len = dir.magnitude();
                if (len > 0) delta = delta + dir / len * (clamped == hi ? 4.0f : -4.0f);
            }
            Input::InjectFingerDown(kFingerId, start);
            const int moves = 4;
            steps.clear();
            // Four equal moves, one per frame: a drag of 104 passes 26, 52, 78 and 104. With the
            // press before and the lift after, the command takes six frames.
            for (int i = 1; i <= moves; ++i) {
                Vector2 p = start + delta * (static_cast<float>(i) / moves);
                steps.push_back([p] { Input::InjectFingerMove(kFingerId, p); });
            }
            steps.push_back([] { Input::InjectFingerUp(kFingerId); });
            return true;
        }
        if (cmd == "joystick") {
            float x = 0, y = 0;
            ParseFloat(args[0], x);
            ParseFloat(args[1], y);
            const int finger = kFingerId + 1;
            // Zero on both axes lifts the finger rather than moving it to the centre. This comes
            // before the search, so it works even when no joystick is active any more.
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
            Rect r = RectTransform::LayoutOf(j->gameObject()).ScreenRect();
            // An axis value of 1 reaches the edge of the rectangle: with a width of 200 centred at
            // 300, x = 0.5 gives 350.
            Vector2 target = r.center() + Vector2{x * r.width * 0.5f, y * r.height * 0.5f};
            // The first deflection presses the centre and moves in the next frame. Later ones move
            // the finger already held, with no new check of what lies under it.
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
        if (cmd == "key") {
            // The name is copied into the lambda because the step runs in a later call, when this
            // method's locals are gone.
            std::string k = args[0];
            Input::InjectKey(k, true);
            steps = {[k] { Input::InjectKey(k, false); }};
            return true;
        }
        // The key stays down across the following lines until keyup names it.
        if (cmd == "keydown") {
            Input::InjectKey(args[0], true);
            waitFrames = 1;
            return true;
        }
        if (cmd == "keyup") {
            Input::InjectKey(args[0], false);
            waitFrames = 1;
            return true;
        }
        if (cmd == "quit") {
            // The flag makes BeforeFrame end the script at once, so lines after quit do not run.
            quit = true;
            world.RequestQuit();
            return true;
        }
        *err = "unknown command '" + cmd + "'";
        return false;
    }
};

ScriptRunner::ScriptRunner() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because the owning pointer needs that to delete it.
ScriptRunner::~ScriptRunner() = default;

// Registering a name again replaces the command and its check together; without the erase, an old
// check would go on judging the new command's arguments.
void ScriptRunner::RegisterCommand(const std::string& name, Command c, Command check) {
    impl_->commands[name] = std::move(c);
    if (check)
        impl_->checks[name] = std::move(check);
    else
        impl_->checks.erase(name);
}

bool ScriptRunner::Load(const std::string& path, std::string* error) {
    ReadError readError;
    auto text = FileSystem::ReadText(path, kMaxFileBytes, &readError);
    if (!text) {
        // A file that cannot be read ends the runner like a script error, but the message has no
        // line number since no line was reached.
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
    // Captures number by reference, so the message names the line being read at the time of the
    // failure.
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
        const std::string& cmd = line.words[0];
        int argc = static_cast<int>(line.words.size()) - 1;
        std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        // The number of arguments is not compared for registered commands; their own check
        // decides, and without one any arguments pass.
        if (im.commands.count(cmd)) {
            auto check = im.checks.find(cmd);
            std::string why;
            if (check != im.checks.end() && !check->second(args, &why))
                return fail(why.empty() ? "bad arguments for '" + cmd + "'" : why);
        } else {
            auto b = Builtins().find(cmd);
            if (b == Builtins().end()) return fail("unknown command '" + cmd + "'");
            if (argc != b->second)
                return fail("'" + cmd + "' takes " + std::to_string(b->second) + " argument" +
                            (b->second == 1 ? "" : "s") + ", got " + std::to_string(argc));
            if (std::string why = CheckBuiltin(cmd, args); !why.empty()) return fail(why);
        }
        // The move comes last because cmd refers into line.words.
        im.lines.push_back(std::move(line));
    }
    return true;
}

// True means that a frame should run now and the script wants to be asked again; false means it
// has ended, failed or quit. Lines that set neither a wait nor steps run one after another within
// a single call.
bool ScriptRunner::BeforeFrame(World& world, float dt) {
    Impl& im = *impl_;
    if (im.finished) return false;
    for (;;) {
        // A pending wait comes first, then queued steps, then the next line. A closing "frames 10"
        // therefore still gets its ten frames before the script ends.
        if (im.waitFrames > 0) {
            --im.waitFrames;
            return true;
        }
        if (im.step < im.steps.size()) {
            im.steps[im.step++]();
            // The last step also returns true, so a frame sees the lifted finger or key before the
            // next line acts.
            if (im.step == im.steps.size()) {
                im.steps.clear();
                im.step = 0;
            }
            return true;
        }
        if (im.pc >= im.lines.size()) {
            im.finished = true;
            return false;
        }
        const Line& line = im.lines[im.pc++];
        std::string err;
        // Emptied before each line, so steps found after Run belong to this line.
        im.steps.clear();
        im.step = 0;
        if (!im.Run(world, dt, line, &err)) return im.Fail(line.number, err.empty() ? "failed" : err);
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
// Empty until something fails. The reference points into the runner, so it lasts no longer than
// the runner, and another load changes the text.
const std::string& ScriptRunner::error() const {
    return impl_->error;
}
bool ScriptRunner::finished() const {
    return impl_->finished;
}
// Set only by a quit line that has run; a script that simply reaches its end leaves it false.
bool ScriptRunner::quitRequested() const {
    return impl_->quit;
}

} // namespace engine
