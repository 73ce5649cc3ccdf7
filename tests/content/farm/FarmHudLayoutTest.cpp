// The farm's HUD, pause menu, store and help on the real canvas at every screen size from 640 x 480 to
// 4K, upright or not, in English and Turkish: no two controls that show at the same time share space,
// everything stays on the screen, every text is readable inside its box (ScreenLayout.h), a panel over
// the game hides what lies under its boxes, and the F1 help draws over everything else.
#include "tests/support/FarmSceneFixture.h"

#include "game/farm/FirstRunGuide.h"
#include "game/farm/FieldEntryLine.h"
#include "game/farm/GameController.h"
#include "game/specializations/FarmAccount.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Text.h"
#include "platform/math/Mathf.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include "../ScreenLayout.h"
#include "StorePreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

using screenlayout::Size;

// A control as the player sees it: its own rectangle and those of everything drawn inside it.
struct Control {
    std::string name;
    Rect rect;
};

// Looks at the object's own components only and skips disabled graphics. A bare layout container
// therefore answers false even when its children draw, and Grow still has to descend into it.
bool Draws(const GameObject* o) {
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c))
        if (dynamic_cast<Graphic*>(c) && c->enabled()) return true;
    return false;
}

void Grow(const GameObject* o, Rect& bounds, bool& any) {
    if (!o->activeInHierarchy()) return;
    if (Draws(o)) {
        const Rect r = RectTransform::LayoutOf(o).ScreenRect();
        if (!any) bounds = r;
        const float x0 = std::min(bounds.xMin(), r.xMin()), y0 = std::min(bounds.yMin(), r.yMin());
        const float x1 = std::max(bounds.xMax(), r.xMax()), y1 = std::max(bounds.yMax(), r.yMax());
        bounds = {x0, y0, x1 - x0, y1 - y0};
        any = true;
    }
    for (const GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
        Grow(c, bounds, any);
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) + 0.5f &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin()) + 0.5f;
}

class FarmHudLayout : public farmtest::FarmSceneTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        UseScreen(GetParam().width, GetParam().height, GetParam().lang);
        FarmSceneTest::SetUp();
    }

    // What shows at once: the visible items of the shown panel and of the canvas, full-screen menus and
    // the help aside (they cover the game on purpose).
    std::vector<Control> Visible() {
        std::vector<Control> out;
        const GameObject* root = gc->gameObject();
        auto add = [&](const GameObject* o) {
            Rect r;
            bool any = false;
            Grow(o, r, any);
            if (any) out.push_back({o->name(), r});
        };
        for (const GameObject* c = root->FirstChildObject(); c; c = c->NextSiblingObject()) {
            if (!c->activeInHierarchy() || c->name() == "HelpOverlay") continue;
            if (c == gc->playerControlPanel.get() || c == gc->vehicleControlPanel.get()) {
                for (const GameObject* item = c->FirstChildObject(); item; item = item->NextSiblingObject())
                    add(item);
                continue;
            }
            const Rect r = RectTransform::LayoutOf(c).ScreenRect();
            if (r.width >= GetParam().width && r.height >= GetParam().height) continue;
            add(c);
        }
        return out;
    }

    Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }

    // The HUD as it shows over the game: every child of the canvas but the panels that cover the whole
    // screen (menus, store, help, loading), which draw over it.
    std::vector<const GameObject*> Hud() const {
        std::vector<const GameObject*> out;
        const GameObject* root = gc->gameObject();
        for (const GameObject* c = root->FirstChildObject(); c; c = c->NextSiblingObject()) {
            if (!c->activeInHierarchy() || c->name() == "HelpOverlay") continue;
            const Rect r = RectTransform::LayoutOf(c).ScreenRect();
            const bool whole = r.width >= GetParam().width && r.height >= GetParam().height;
            if (whole && c != gc->playerControlPanel.get() && c != gc->vehicleControlPanel.get()) continue;
            out.push_back(c);
        }
        return out;
    }

    void ExpectApartAndOnScreen(const std::vector<Control>& controls) {
        const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        for (size_t i = 0; i < controls.size(); ++i) {
            const Rect& a = controls[i].rect;
            EXPECT_TRUE(a.xMin() >= -0.5f && a.yMin() >= -0.5f && a.xMax() <= screen.xMax() + 0.5f &&
                        a.yMax() <= screen.yMax() + 0.5f)
                << controls[i].name << " leaves the screen";
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(a, controls[j].rect))
                    << controls[i].name << " overlaps " << controls[j].name;
        }
    }

    // Driving, with every control the driving panel can show at once made visible (the work buttons
    // and the load bar come and go with what is hitched; none may land on another).
    void DriveWithEverythingShown() {
        gc->ChangeTractor();
        Frame(2);
        for (GameObject* o : {gc->attachButton.get(), gc->indexButton.get(), gc->workButton.get(),
                              gc->changeSeedButton.get(), gc->pipeOpenClose.get(), gc->fillVolumeBar.get()})
            o->SetActive(true);
        // The hitch marker shows with an offer, the load bar above it.
        if (Transform* marker = gc->vehicleControlPanel->transform()->Find("hitchMarker"))
            marker->gameObject()->SetActive(true);
        ShowTheLongestFieldLine();
    }

    // The line on entering a field, saying the longest thing it can say in the screen's language.
    void ShowTheLongestFieldLine() {
        Transform* box = gc->vehicleControlPanel->transform()->Find("fieldEntryLine");
        ASSERT_NE(box, nullptr);
        std::string longest;
        auto consider = [&](const FieldGround& g) {
            const std::string line = FieldEntryLine::Text(g);
            if (line.size() > longest.size()) longest = line;
        };
        for (CropType kind : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
            for (int stage = -1; stage <= 10; ++stage)
                consider({true, kind, stage, -1});
        for (int paint = -1; paint < 4; ++paint)
            consider({true, CropType::noCrop, 0, paint});
        box->GetChild(0)->gameObject()->GetComponent<TextLabel>()->SetText(longest);
        box->gameObject()->SetActive(true);
    }
};

TEST_P(FarmHudLayout, NoTwoVisibleControlsOverlap) {
    {
        SCOPED_TRACE("walking");
        ASSERT_TRUE(gc->isWalking);
        ASSERT_TRUE(gc->enterTractorButton->activeInHierarchy()) << "the player starts beside a tractor";
        const std::vector<Control> walking = Visible();
        EXPECT_TRUE(std::any_of(walking.begin(), walking.end(), [](const Control& c) {
            return c.name == "MoneyBackdrop";
        })) << "the balance shows walking too";
        ExpectApartAndOnScreen(walking);
    }
    {
        SCOPED_TRACE("driving");
        DriveWithEverythingShown();
        const std::vector<Control> controls = Visible();
        for (const char* name : {"accelerateSlider", "steeringSlider", "SpeedBackdrop", "exitTractorButton",
                                 "workButton", "fieldEntryLine", "MoneyBackdrop"})
            EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                                    [&](const Control& c) { return c.name == name; }))
                << name << " is not on screen";
        ExpectApartAndOnScreen(controls);
    }
}

// Shown, the help's card is what is drawn last, it fits the screen, and a finger anywhere on it lands
// on the card rather than on a control under it.
TEST_P(FarmHudLayout, HelpDrawsOverEverything) {
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "driving" : "walking");
        if (driving) DriveWithEverythingShown();
        Frame();
        const size_t without = Overlay2D::Get().quads().size();
        Input::InjectKey("F1", true);
        Frame();
        Input::InjectKey("F1", false);
        Frame();
        GameObject* help = GameObject::Find("HelpOverlay");
        ASSERT_NE(help, nullptr);
        if (driving)
            for (GameObject* o :
                 {gc->attachButton.get(), gc->indexButton.get(), gc->workButton.get(),
                  gc->changeSeedButton.get(), gc->pipeOpenClose.get(), gc->fillVolumeBar.get()})
                o->SetActive(true);
        if (driving) ShowTheLongestFieldLine();
        Frame();
        const Rect card = RectTransform::LayoutOf(help).ScreenRect();
        EXPECT_GE(card.xMin(), 0.0f);
        EXPECT_GE(card.yMin(), 0.0f);
        EXPECT_LE(card.xMax(), static_cast<float>(GetParam().width));
        EXPECT_LE(card.yMax(), static_cast<float>(GetParam().height));

        const std::vector<Quad2D>& quads = Overlay2D::Get().quads();
        ASSERT_GT(quads.size(), without);
        for (size_t i = without; i < quads.size(); ++i) {
            const Quad2D& q = quads[i];
            EXPECT_TRUE(q.x >= card.xMin() - 0.5f && q.y >= card.yMin() - 0.5f &&
                        q.x + q.w <= card.xMax() + 0.5f && q.y + q.h <= card.yMax() + 0.5f)
                << "quad " << i << " drawn after the help's begins lies outside its card";
        }
        for (const Control& c : Visible()) {
            if (!Overlap(c.rect, card)) continue;
            const float x0 = std::max(c.rect.xMin(), card.xMin()), x1 = std::min(c.rect.xMax(), card.xMax());
            const float y0 = std::max(c.rect.yMin(), card.yMin()), y1 = std::min(c.rect.yMax(), card.yMax());
            GameObject* hit = UISystem::Raycast({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
            EXPECT_TRUE(hit && hit->IsChildOf(help)) << c.name << " is reachable through the help";
        }
        Input::InjectKey("F1", true);
        Frame();
        Input::InjectKey("F1", false);
        Frame();
        EXPECT_FALSE(help->activeSelf());
    }
}

// The store over the game: the kind choice, then browsing, whose column, browse buttons, title and
// corner buttons keep apart and on the screen at every shape.
TEST_P(FarmHudLayout, TheStoresControlsKeepApart) {
    GameObject* store = gc->storeMenu.get();
    ASSERT_NE(store, nullptr);
    auto controls = [store](std::initializer_list<const char*> paths) {
        std::vector<Control> out;
        for (const char* path : paths) {
            Transform* t = store->transform()->Find(path);
            EXPECT_NE(t, nullptr) << path;
            if (!t) continue;
            Rect r;
            bool any = false;
            Grow(t->gameObject(), r, any);
            EXPECT_TRUE(any) << path << " does not show";
            if (any) out.push_back({path, r});
        }
        return out;
    };
    gc->OpenStore();
    Frame(2);
    {
        SCOPED_TRACE("choosing a kind");
        ExpectApartAndOnScreen(controls({"storeKinds/storeKindsCard", "closeStoreButton"}));
        ExpectApartAndOnScreen(controls(
            {"storeKinds/storeKindsCard/vehiclesButton", "storeKinds/storeKindsCard/equipmentButton"}));
    }
    gc->TypeSelectorButton(true);
    Frame(2);
    {
        SCOPED_TRACE("browsing");
        ExpectApartAndOnScreen(controls(
            {"storeHeader/storeTitleBand/text_Store", "storeBrowsing/storeKindsButton", "closeStoreButton",
             "storeBrowsing/storeDetails", "storeBrowsing/previousButton", "storeBrowsing/nextButton"}));
    }
}

// Every text of the HUD, walking and driving with every control shown, reads whole inside its box and
// apart from the others (the F1 hint and the clock under it, the buttons' captions).
TEST_P(FarmHudLayout, TheHudsTextsAreReadable) {
    // The balance at its longest: ten digits.
    gc->GetComponent<FarmAccount>()->Credit(1'999'000'000);
    Frame();
    {
        SCOPED_TRACE("walking");
        screenlayout::ExpectTextsReadable(Hud(), Screen());
    }
    {
        SCOPED_TRACE("driving");
        DriveWithEverythingShown();
        Frame();
        screenlayout::ExpectTextsReadable(Hud(), Screen());
    }
}

// The pipe button's two captions (unload, fold the pipe) each read whole on the button, in the
// screen's language: a combine's panel shows one or the other with every other control.
TEST_P(FarmHudLayout, ThePipeButtonsCaptionsAreReadable) {
    DriveWithEverythingShown();
    GameObject* pipe = gc->pipeOpenClose.get();
    ASSERT_NE(pipe, nullptr);
    auto* caption = pipe->transform()->GetChild(0)->gameObject()->GetComponent<TextGraphic>();
    ASSERT_NE(caption, nullptr);
    for (std::string_view key : {TextKeys::unload, TextKeys::foldPipe}) {
        SCOPED_TRACE(std::string(key));
        caption->SetText(LocalizeText::GetValueFromKey(key));
        EXPECT_NE(caption->text(), key) << "the caption is missing from the table";
        pipe->SetActive(true);
        ExpectApartAndOnScreen(Visible());
        screenlayout::ExpectTextsReadable(Hud(), Screen());
    }
}

// The first-run guide's card with each of its hints, walking and driving with every control shown: on
// the screen, apart from every control, each hint read whole inside the card (the Turkish ones run
// longest) and clear of the close button.
TEST_P(FarmHudLayout, EveryGuideHintIsReadableAndKeepsOffTheControls) {
    auto* guide = gc->GetComponent<FirstRunGuide>();
    ASSERT_NE(guide, nullptr);
    GameObject* card = GameObject::Find("guidePanel");
    ASSERT_NE(card, nullptr);
    auto* text = GameObject::Find("guideText")->GetComponent<TextGraphic>();
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "driving" : "walking");
        if (driving) DriveWithEverythingShown();
        for (int s = static_cast<int>(GuideStep::enterTractor); s <= static_cast<int>(GuideStep::finished);
             ++s) {
            const auto step = static_cast<GuideStep>(s);
            // In a tractor the first step is done at once; walking, none is.
            if (driving && step == GuideStep::enterTractor) continue;
            SCOPED_TRACE(std::string(GuideSteps::NameOf(step)));
            guide->GoTo(step);
            Frame();
            ASSERT_EQ(guide->step(), step);
            ASSERT_TRUE(card->activeInHierarchy());
            EXPECT_EQ(text->text(), LocalizeText::GetValueFromKey(GuideSteps::HintKeyOf(step)));
            EXPECT_NE(text->text(), GuideSteps::HintKeyOf(step)) << "the hint is missing from the table";
            ExpectApartAndOnScreen(Visible());
            screenlayout::ExpectTextsReadable(Hud(), Screen());
        }
    }
}

// The pause menu over the game, and the help card: on the screen with every text readable; the frame
// rate drawn after the menu keeps apart from it.
TEST_P(FarmHudLayout, ThePauseMenuAndTheHelpAreReadable) {
    gc->PauseButton();
    Frame(2);
    GameObject* pause = gc->pauseMenu.get();
    ASSERT_TRUE(pause->activeInHierarchy());
    screenlayout::ExpectOnScreen(pause, Screen());
    screenlayout::ExpectTextsReadable({pause, GameObject::Find("fpsText")}, Screen());
    gc->BackButton();
    Frame();

    Input::InjectKey("F1", true);
    Frame();
    Input::InjectKey("F1", false);
    Frame();
    GameObject* help = GameObject::Find("HelpOverlay");
    ASSERT_TRUE(help && help->activeInHierarchy());
    screenlayout::ExpectTextsReadable({help}, Screen());
}

// The store over the game at every step a player takes: its texts readable, its header hiding the HUD's
// corner under it, each preview whole in the space the panel leaves as it turns on its stand, and a
// purchase's result readable without taking the bought item's name away.
TEST_P(FarmHudLayout, TheStoresTextsAreReadableAndEveryPreviewShowsClearOfThePanel) {
    GameObject* store = gc->storeMenu.get();
    gc->OpenStore();
    Frame(2);
    {
        SCOPED_TRACE("choosing a kind");
        screenlayout::ExpectTextsReadable({store}, Screen());
        screenlayout::ExpectHidesWhatLiesBeneath(store, Hud(), Screen(), /*whole=*/true);
    }
    auto part = [store](const char* path) {
        Transform* t = store->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? RectTransform::LayoutOf(t->gameObject()).ScreenRect() : Rect{};
    };
    for (bool vehicles : {true, false}) {
        gc->TypeSelectorButton(vehicles);
        for (size_t i = 0; i < gc->templatesToInstantiate.size(); ++i) {
            if (i > 0) gc->NextSelect();
            Frame(2);
            GameObject* preview = gc->previewObject.get();
            ASSERT_NE(preview, nullptr);
            SCOPED_TRACE(preview->name());
            screenlayout::ExpectTextsReadable({store}, Screen());
            screenlayout::ExpectHidesWhatLiesBeneath(store, Hud(), Screen(), /*whole=*/true);
            Rect shown;
            ASSERT_TRUE(storepreview::SweptOnScreen(*gc, shown))
                << "nothing shown, or part of it behind the camera";
            EXPECT_TRUE(screenlayout::Inside(shown, Screen()))
                << "leaves the screen: " << screenlayout::Str(shown);
            for (const char* path : {"storeBrowsing/storeDetails", "storeBrowsing/previousButton",
                                     "storeBrowsing/nextButton", "storeHeader/storeTitleBand"})
                EXPECT_FALSE(screenlayout::Overlap(shown, part(path)))
                    << "stands behind " << path << ": " << screenlayout::Str(shown) << " and "
                    << screenlayout::Str(part(path));
            // Nor does what is left of the HUD over the game stand in front of it.
            for (const screenlayout::Text& t : screenlayout::TextsUnder(gc->gameObject(), Screen())) {
                if (t.path.find("storeMenu") != std::string::npos) continue;
                EXPECT_FALSE(screenlayout::Overlap(shown, t.lines))
                    << t.path << " stands in front of the preview";
            }
        }
    }
    // Bought twice where the first still stands: the refusal reads whole, the item's name stays.
    TextGraphic* name = store->transform()
                            ->Find("storeBrowsing/storeDetails/storeNameLine/storeNameText")
                            ->gameObject()
                            ->GetComponent<TextGraphic>();
    const std::string item = name->text();
    for (const char* step : {"bought", "refused"}) {
        SCOPED_TRACE(step);
        gc->SelectButton();
        Frame(2);
        EXPECT_EQ(name->text(), item);
        screenlayout::ExpectTextsReadable({store}, Screen());
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, FarmHudLayout, ::testing::ValuesIn(screenlayout::kScreens),
                         screenlayout::SizeName);

} // namespace
