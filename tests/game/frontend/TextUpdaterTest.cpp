/*
 * Runs TextUpdater components in a small world stepped by hand and checks what their labels show.
 * The fixture installs a two-entry table, a test builds an object with a label and an updater, and
 * the first step lets the updater look up its text and write it into the label of the chosen kind.
 * The object's name serves as the key unless the updater has one of its own. Fields of the updater
 * must therefore be set before the first step.
 */
#include "LocalizeFixture.h"

#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextUpdater.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::GameObject;
using engine::TextLabel;
using engine::UIText;
using Kind = TextUpdater::ComponentType;

// Differs from every text in the table and from the empty string, so a label left alone can be
// told from one that was set to nothing.
constexpr const char* kUntouched = "as authored";

class TextUpdaterFixture : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        // Installed after the base set-up, so the tests start with exactly these entries.
        // text_Blank is a key that exists with an empty text, unlike a key that is missing.
        LocalizeText::keyValuePairs = LocalizeText::ParseINI("text_Quit=Quit\ntext_Blank=\n");
    }
    // Declared before the driver, which is built from *world: members are constructed in this
    // order and destroyed in reverse.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
};

struct LabelCase {
    const char* what;
    const char* objectName;
    Kind kind;
    bool plain; // the object has a UIText
    bool rich;  // the object has a TextLabel
    // Compared only if the object has that label; for an absent label the "" in the cases is just
    // a filler.
    const char* plainAfter;
    const char* richAfter;
    bool setupError;
};
// GoogleTest picks this up by its name and prints the description for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.what;
}

class LabelKinds : public TextUpdaterFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelKinds, FillTheNamedLabelOnly) {
    const LabelCase& c = GetParam();
    GameObject* o = GameObject::Create(c.objectName);
    UIText* plain = c.plain ? o->AddComponent<UIText>() : nullptr;
    TextLabel* rich = c.rich ? o->AddComponent<TextLabel>() : nullptr;
    if (plain) plain->SetText(kUntouched);
    if (rich) rich->SetText(kUntouched);
    o->AddComponent<TextUpdater>()->m_Component = c.kind;

    // The second frame shows that the work is not repeated: a missing label must leave exactly one
    // error, not one for each frame.
    driver.Step(2);

    if (plain) {
        EXPECT_EQ(plain->text(), c.plainAfter);
    }
    if (rich) {
        EXPECT_EQ(rich->text(), c.richAfter);
    }
    EXPECT_EQ(errors.size(), c.setupError ? 1u : 0u);
}

// Kinds 2 and -1 name neither label, so both stay as authored and no error is expected. "Score" is
// missing from the table and is shown as it stands, while text_Blank is found and must give an
// empty label, not its own key.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelKinds,
    ::testing::Values(
        LabelCase{"plain text", "text_Quit", Kind::text, true, false, "Quit", "", false},
        LabelCase{"rich label", "text_Quit", Kind::textLabel, false, true, "", "Quit", false},
        LabelCase{"plain chosen beside a rich one", "text_Quit", Kind::text, true, true, "Quit", kUntouched,
                  false},
        LabelCase{"rich chosen beside a plain one", "text_Quit", Kind::textLabel, true, true, kUntouched,
                  "Quit", false},
        LabelCase{"unknown kind 2 leaves labels", "text_Quit", static_cast<Kind>(2), true, true, kUntouched,
                  kUntouched, false},
        LabelCase{"unknown kind -1 leaves labels", "text_Quit", static_cast<Kind>(-1), true, true, kUntouched,
                  kUntouched, false},
        LabelCase{"name that is no key shows itself", "Score", Kind::text, true, false, "Score", "", false},
        LabelCase{"empty text is shown empty", "text_Blank", Kind::textLabel, false, true, "", "", false},
        LabelCase{"missing label kind is reported, other kind untouched", "text_Quit", Kind::text, false,
                  true, "", kUntouched, true}));

TEST_F(TextUpdaterFixture, TranslatesBeforeTheFirstFrameWithTheTableOfThatMoment) {
    // Objects of the first scene are created before the start-up hook installs the table; the label must
    // take its text from the table installed in between, not from the empty one at creation.
    LocalizeText::keyValuePairs.reset();
    GameObject* o = GameObject::Create("text_Quit");
    UIText* label = o->AddComponent<UIText>();
    o->AddComponent<TextUpdater>()->m_Component = Kind::text;
    // Adding the updater has not written anything yet; an early lookup would already have filled
    // the label here.
    EXPECT_EQ(label->text(), "");

    LocalizeText::keyValuePairs = LocalizeText::ParseINI("text_Quit=Çıkış\n");
    driver.Step();
    EXPECT_EQ(label->text(), "Çıkış");

    // Once only: a later text set by the game stays.
    label->SetText("12 km/h");
    driver.Step(3);
    EXPECT_EQ(label->text(), "12 km/h");
}

TEST_F(TextUpdaterFixture, AKeyOfItsOwnLetsTheObjectCarryAnotherName) {
    GameObject* o = GameObject::Create("settingsTitle");
    TextLabel* label = o->AddComponent<TextLabel>();
    // The kind is left at its default, so this test also relies on that default filling the
    // TextLabel.
    o->AddComponent<TextUpdater>()->key = "text_Quit";
    driver.Step();
    EXPECT_EQ(label->text(), "Quit") << "the key, not the object's name, picks the text";
}

TEST_F(TextUpdaterFixture, InactiveLabelIsTranslatedWhenItFirstBecomesActive) {
    GameObject* o = GameObject::Create("text_Quit");
    UIText* label = o->AddComponent<UIText>();
    o->AddComponent<TextUpdater>()->m_Component = Kind::text;
    // Switched off before any step, so the updater has had no first frame; the two steps that
    // follow must not start it.
    o->SetActive(false);
    driver.Step(2);
    EXPECT_EQ(label->text(), "");

    o->SetActive(true);
    // Activation is followed by a step because the updater fills the label in its first active
    // frame.
    driver.Step();
    EXPECT_EQ(label->text(), "Quit");
}

} // namespace
