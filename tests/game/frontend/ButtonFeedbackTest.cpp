// Icon and text buttons turn turquoise while held and get their own look back when the press ends,
// however it ends; a button set up without its parts says so once and is left alone.
#include "game/frontend/ButtonColorChange.h"
#include "game/frontend/ButtonTextColorChanger.h"
#include "game/specializations/CustomColors.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// The four colours differ from one another, so a failed comparison tells which look came back.
// kOther belongs to neither the caption nor the icon as Build makes them.
const Color kBackground{0.1f, 0.3f, 0.2f, 1};
const Color kCaption{0.95f, 0.85f, 0.2f, 1};
const Color kIcon{0.8f, 0.3f, 0.3f, 1};
const Color kOther{1, 0, 0, 1};
// The exact text expected from both feedback components; the name in quotes is the one Build gives
// the button object.
constexpr const char* kMissing = "Button or its label component was not found on 'b'";

// A button "b" in the middle of the screen, assembled part by part so a case can leave parts out.
struct Parts {
    // The defaults give a text button: a Button and a rich caption, no icon. Cases name only the
    // fields that differ, so {.icon = true} still has its caption.
    bool button = true;
    bool icon = false;         // an image as the first child
    bool caption = true;       // a rich text label after the icon (if any)
    bool plainCaption = false; // a plain UIText instead
    bool iconLast = false;     // an image after the caption instead (a work button's layout)
};

// Builds the button, counts its clicks and gathers every error logged during the test. The part
// pointers stay null for parts that were left out, and Watched relies on that to choose between
// icon and caption.
class ButtonFeedback : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        listener_ = Log::AddListener([this](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        UiFixture::TearDown();
    }

    // Creates the children in a fixed order: icon, caption, plain caption, late icon. That order
    // is what the first-child and first-label cases depend on. Call it once per test, as a second
    // call would overwrite the members.
    GameObject* Build(const Parts& p) {
        Image* bg = UIFactory::CreateImage(root, "b", {0.5f, 0.5f}, {0, 0}, {400, 120}, kBackground);
        object = bg->gameObject();
        if (p.button) {
            button = object->AddComponent<Button>();
            button->onClick.AddListener([this] { ++clicks; });
        }
        if (p.icon) {
            icon = UIFactory::CreateImage(object, "icon", {0, 0.5f}, {60, 0}, {80, 80}, kIcon);
            icon->SetSprite(ProceduralSprites::Circle());
        }
        if (p.caption)
            caption = UIFactory::CreateLabel(object, "caption", "Go", {0.5f, 0.5f}, {40, 0}, {240, 100}, 40,
                                             kCaption);
        // Not kept in the caption member, which holds a TextLabel. Watched() is therefore null for
        // a button with only this caption and no icon.
        if (p.plainCaption)
            UIFactory::CreateText(object, "caption", "Go", {0.5f, 0.5f}, {40, 0}, {240, 100}, 40, kCaption);
        // Shares the icon member with the branch above, so setting both flags would lose the
        // pointer to the first image.
        if (p.iconLast) {
            icon = UIFactory::CreateImage(object, "icon", {0, 0.5f}, {60, 0}, {80, 80}, kIcon);
            icon->SetSprite(ProceduralSprites::Circle());
        }
        return object;
    }
    // What the finger sees of the feedback: the icon of an icon button, else the caption.
    Graphic* Watched() const { return icon ? static_cast<Graphic*>(icon) : caption; }
    Color Normal() const { return icon ? kIcon : kCaption; }
    Vector2 Centre() const { return UiFixture::Centre(object->GetComponent<RectTransform>()); }

    // Looks through the quads of the overlay for one whose colour equals turquoise. With
    // untextured set, only a quad without a texture counts, which is how a pressed icon shows once
    // its sprite is gone.
    bool DrawnInTurquoise(bool untextured) const {
        for (const Quad2D& q : Overlay2D::Get().quads())
            if (q.color == CustomColors::turquise && (!untextured || !q.texture)) return true;
        return false;
    }

    GameObject* object = nullptr;
    Button* button = nullptr;
    Image* icon = nullptr;
    TextLabel* caption = nullptr;
    int clicks = 0;
    std::vector<std::string> errors;

private:
    int listener_ = -1;
};

// The flag picks both the layout to build and the feedback component to add.
struct Kind {
    const char* name;
    bool icon;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages rather than the
// raw bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

class BothKinds : public ButtonFeedback, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        ButtonFeedback::SetUp();
        Build({.icon = GetParam().icon});
        if (GetParam().icon)
            object->AddComponent<ButtonColorChange>();
        else
            object->AddComponent<ButtonTextColorChanger>();
        // The component takes the look it will restore by the end of this frame, so a test that
        // changes the look afterwards is changing it too late to be kept.
        Frame();
    }
    // Compares with the constants used by Build, not with a value read before the press, so a look
    // remembered wrongly also fails.
    void ExpectOwnLook() {
        EXPECT_EQ(Watched()->color(), Normal());
        if (icon) {
            EXPECT_EQ(icon->sprite(), ProceduralSprites::Circle()) << "the icon gets its picture back";
        }
    }
    void ExpectPressedLook() {
        EXPECT_EQ(Watched()->color(), CustomColors::turquise);
        if (icon) {
            EXPECT_EQ(icon->sprite(), nullptr) << "a pressed icon shows as a plain shape";
        }
    }
};

TEST_P(BothKinds, HeldTurnsTurquoiseAndLiftingRestores) {
    Down(Centre());
    ExpectPressedLook();
    // The button's own press tint stays on its background: what shows is turquoise itself.
    EXPECT_TRUE(DrawnInTurquoise(GetParam().icon));
    // The press tint sits in a separate field of the background image, so it can be active without
    // altering the colour of the icon or caption.
    EXPECT_EQ(object->GetComponent<Image>()->tint, button->pressedTint);
    Up();
    ExpectOwnLook();
    EXPECT_FALSE(DrawnInTurquoise(false));
    EXPECT_EQ(clicks, 1) << "the feedback leaves the button's click alone";
    EXPECT_TRUE(errors.empty());
}

TEST_P(BothKinds, SlidingOffBeforeLiftingStillRestores) {
    Down(Centre());
    // The point has to lie off the button: lifting over it would count as a click, and the test
    // expects none.
    Move({40, 40});
    ExpectPressedLook();
    Up();
    ExpectOwnLook();
    EXPECT_EQ(clicks, 0);
}

TEST_P(BothKinds, ReleaseRestoresTheLookFromStartNotALaterOne) {
    // Changed after the frame in SetUp, so neither kOther nor the ring may return on release; the
    // build colour and the circle do.
    Watched()->SetColor(kOther);
    if (icon) icon->SetSprite(ProceduralSprites::Ring());
    Down(Centre());
    ExpectPressedLook();
    Up();
    ExpectOwnLook();
}

TEST_P(BothKinds, BoundKeyHoldsLikeAFinger) {
    // The binding finds the button by its object name, the "b" from Build.
    KeyBindings::BindButton("E", "b");
    Input::InjectKey("E", true);
    Frame();
    ExpectPressedLook();
    Input::InjectKey("E", false);
    Frame();
    ExpectOwnLook();
    EXPECT_EQ(clicks, 1);
}

// A hidden button never hears the finger lift; shown again it must not still look held.
TEST_P(BothKinds, HiddenWhileHeldComesBackInItsOwnLook) {
    Down(Centre());
    object->SetActive(false);
    // The lift happens while the object is inactive. The second press further down shows that the
    // feedback still works after being hidden.
    Up();
    object->SetActive(true);
    Frame();
    ExpectOwnLook();
    Down(Centre());
    ExpectPressedLook();
    Up();
    ExpectOwnLook();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BothKinds, ::testing::Values(Kind{"icon", true}, Kind{"text", false}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The name becomes part of the test name, so it may hold only
                             // letters, digits and underscores and must be unique.
                             return std::string(info.param.name);
                         });

// The caption is the first rich label found, deeper ones and later ones are read-outs of their own.
TEST_F(ButtonFeedback, OnlyTheFirstLabelBelowTheButtonTurns) {
    Build({.caption = false});
    // The caption sits one level down in a frame created before the read-out. A depth-first search
    // meets the caption first, while one that looked at direct children first would pick the
    // read-out and fail here.
    GameObject* frame =
        UIFactory::CreateRect(object, "frame", {0.5f, 0.5f}, {0, 0}, {400, 120})->gameObject();
    caption = UIFactory::CreateLabel(frame, "caption", "Go", {0.5f, 0.5f}, {0, 0}, {240, 100}, 40, kCaption);
    TextLabel* readOut =
        UIFactory::CreateLabel(object, "index", "1/2", {1, 0.5f}, {-40, 0}, {80, 60}, 30, kOther);
    object->AddComponent<ButtonTextColorChanger>();
    Frame();
    Down(Centre());
    EXPECT_EQ(caption->color(), CustomColors::turquise);
    EXPECT_EQ(readOut->color(), kOther);
    Up();
    EXPECT_EQ(caption->color(), kCaption);
}

struct MissingCase {
    const char* what;
    Parts parts;
    bool iconComponent; // ButtonColorChange, else ButtonTextColorChanger
};
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.what;
}

class MissingParts : public ButtonFeedback, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingParts, LogOnceAndNeverChangeColour) {
    const MissingCase& c = GetParam();
    Build(c.parts);
    if (c.iconComponent)
        object->AddComponent<ButtonColorChange>();
    else
        object->AddComponent<ButtonTextColorChanger>();
    // Three frames, so that a message repeated each frame would be counted more than once.
    Frame(3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kMissing);
    EXPECT_EQ(object->GetComponent<EventTrigger>(), nullptr) << "no feedback is hooked up";

    // Walks the whole tree with an explicit stack and records each graphic with its colour, the
    // background included. The visiting order doesn't matter because both vectors grow together,
    // index for index.
    std::vector<Graphic*> graphics;
    std::vector<Color> before;
    std::vector<GameObject*> pending{object};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        if (auto* g = o->GetComponent<Graphic>()) {
            graphics.push_back(g);
            before.push_back(g->color());
        }
        for (GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
            pending.push_back(c);
    }
    Down(Centre());
    for (size_t i = 0; i < graphics.size(); ++i)
        EXPECT_EQ(graphics[i]->color(), before[i]) << graphics[i]->name();
    Up();
    for (size_t i = 0; i < graphics.size(); ++i)
        EXPECT_EQ(graphics[i]->color(), before[i]) << graphics[i]->name();
    // Null in the cases built without an image.
    if (icon) {
        EXPECT_EQ(icon->sprite(), ProceduralSprites::Circle());
    }
    EXPECT_EQ(errors.size(), 1u) << "pressing logs nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingParts,
    ::testing::Values(
        MissingCase{"icon button without a button", {.button = false, .icon = true}, true},
        MissingCase{"icon button without children", {.caption = false}, true},
        MissingCase{"icon button whose first child is its caption", {.iconLast = true}, true},
        MissingCase{"text button without a button", {.button = false}, false},
        MissingCase{"text button without a caption", {.caption = false}, false},
        MissingCase{"text button with a plain caption", {.caption = false, .plainCaption = true}, false}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
        // Test names can't contain spaces, so "text button without a button" becomes
        // "text_button_without_a_button".
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += (*p == ' ') ? '_' : *p;
        return name;
    });

} // namespace
