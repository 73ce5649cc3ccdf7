#include "content/menu/MainMenuScene.h"

#include "content/common/LoadingPanel.h"
#include "content/common/Widgets.h"
#include "content/menu/MenuBackdrop.h"
#include "content/menu/SettingsPanel.h"
#include "content/missions/Missions.h"

#include "game/frontend/MainMenuController.h"
#include "game/frontend/MissionsButtonController.h"
#include "game/frontend/SettingsController.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/TextKeys.h"
#include "game/frontend/TextUpdater.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <functional>
#include <string>

using namespace engine;
using content::Backdrop;
using content::kButton;
using content::kButtonDark;
using content::kGetInOut;
using content::kHelpCard;
using content::kPanel;
using content::Localized;
using content::LocalizedButton;
using content::Pinned;

namespace menu {

namespace {

// Layout, canvas units (1920 x 1080 at 16:9; about 940 high at 21:9, so the card stays under 900).
// The card hugs the left edge, leaving the right of the picture to the farm behind it.
constexpr float kCardLeft = 90, kCardWidth = 600, kCardHeight = 860;
constexpr float kFirstButton = -280, kButtonStep = 128;
constexpr Vector2 kMenuButton{480, 104};

const Color kTitle{1.0f, 0.86f, 0.42f, 1};

// Escape closes the open panel: the settings over the missions, as they draw.
class MenuBackKey : public Component {
public:
    Handle<MainMenuController> menu;
    void Update() override {
        if (!Input::backKeyDown()) return;
        MainMenuController* m = menu.get();
        if (!m) return;
        if (GameObject* s = m->settingsPanel.get(); s && s->activeSelf())
            m->CloseSettingsPanel();
        else if (GameObject* p = m->missionsPanel.get(); p && p->activeSelf())
            m->CloseMissionsPnael();
    }
};

// Keeps a one-line title within its rectangle: the full size while it fits, smaller where the language's
// words run longer. Laid out again only when the text changes.
class FitTitle : public Component {
public:
    float fullSize = 88;
    void LateUpdate() override {
        auto* label = GetComponent<TextGraphic>();
        if (!label || label->text() == fitted_) return;
        fitted_ = label->text();
        label->fontSize = fullSize;
        const float width = label->preferredSize().x;
        const float room = RectTransform::LayoutOf(gameObject()).local.width;
        if (width > room && width > 0) label->fontSize = fullSize * room / width;
    }

private:
    std::string fitted_;
};

using Call = content::ControllerCalls<MainMenuController>;

void BuildMenuCard(GameObject* root, MainMenuController* controller, const Call& call) {
    Image* card = Pinned(
        Backdrop(root, "MenuCard", {0, 0.5f}, {kCardLeft, 0}, {kCardWidth, kCardHeight}, kPanel), {0, 0.5f});
    GameObject* c = card->gameObject();
    TextLabel* title = Localized(c, TextKeys::gameTitle, {0.5f, 1}, {0, -112}, {kCardWidth - 60, 130}, 88);
    title->fontStyle = FontStyle::Bold;
    title->wordWrap = false;
    title->gameObject()->AddComponent<FitTitle>();
    title->SetColor(kTitle);
    Image* rule =
        UIFactory::CreateImage(c, "MenuRule", {0.5f, 1}, {0, -196}, {kCardWidth - 140, 4}, {1, 1, 1, 0.25f});
    rule->raycastTarget = false;

    Handle<MainMenuController> h(controller);
    struct Entry {
        const char* name;
        std::string_view key;
        std::function<void()> onClick;
        Color background;
    };
    const Entry entries[] = {
        {"farmButton", TextKeys::freeFarm, call(&MainMenuController::OpenFarming), kGetInOut},
        {"missionsButton", TextKeys::missions, call(&MainMenuController::OpenMissionsPanel), kButton},
        {"settingsButton", TextKeys::settings, call(&MainMenuController::SettingsButton), kButton},
        {"webButton", TextKeys::website,
         [h] {
             if (MainMenuController* m = h.get()) m->OpenURL(kWebsite);
         },
         kButtonDark},
        {"quitButton", TextKeys::quit, call(&MainMenuController::QuitButton), kButtonDark},
    };
    float y = kFirstButton;
    for (const Entry& e : entries) {
        LocalizedButton(c, e.name, e.key, {0.5f, 1}, {0, y}, kMenuButton, e.onClick, e.background);
        y -= kButtonStep;
    }
}

// The missions list: the buttons are the only children of "missionList", in scene order, because each
// loads the scene of its place among its siblings plus one.
void BuildMissionsPanel(GameObject* root, MainMenuController* controller, const Call& call) {
    Image* panel = UIFactory::CreatePanel(root, "missionsPanel", {0, 0, 0, 0.55f});
    controller->missionsPanel.Reset(panel->gameObject());
    const auto missions = missions::All();
    const float listHeight = 130.0f * static_cast<float>(missions.size());
    Image* card = Backdrop(panel->gameObject(), "MissionsCard", {0.5f, 0.5f}, {0, 0},
                           {1000, 370 + listHeight}, kHelpCard);
    // As wide as an upright phone allows.
    auto* fit = card->gameObject()->AddComponent<content::FitToCanvas>();
    fit->preferred = {1000, 370 + listHeight};
    fit->fraction = {1, 0};
    fit->margin = {60, 0};
    GameObject* c = card->gameObject();
    TextLabel* title = Localized(c, TextKeys::missions, {0.5f, 1}, {0, -75}, {700, 90}, 64);
    title->fontStyle = FontStyle::Bold;
    title->gameObject()->SetName("missionsTitle"); // the menu's button caption has the key's name
    title->GetComponent<TextUpdater>()->key = TextKeys::missions;
    Localized(c, TextKeys::chooseMission, {0.5f, 1}, {0, -150}, {800, 50}, 34)->SetColor({1, 1, 1, 0.75f});

    GameObject* list =
        UIFactory::CreateRect(c, "missionList", {0.5f, 1}, {0, -200 - listHeight * 0.5f}, {760, listHeight})
            ->gameObject();
    for (size_t i = 0; i < missions.size(); ++i) {
        const std::string name = "mission" + std::to_string(i + 1) + "Button";
        Button* b = LocalizedButton(list, name, missions[i].nameKey, {0.5f, 1},
                                    {0, -65.0f - 130.0f * static_cast<float>(i)}, {720, 108}, {}, kButton);
        auto* mission = b->gameObject()->AddComponent<MissionsButtonController>();
        Handle<MissionsButtonController> m(mission);
        b->onClick.AddListener([m] {
            if (MissionsButtonController* mc = m.get()) mc->OnClick();
        });
        // Mission names read from the left, like a list; a finished one says so at the right end.
        const bool done = GameSettings::MissionDone(static_cast<int>(i) + 1);
        if (auto* label = b->transform()->GetChild(0)->gameObject()->GetComponent<TextLabel>()) {
            label->alignment = TextAlignment::MiddleLeft;
            auto* rect = label->GetComponent<RectTransform>();
            rect->Stretch(40, 0, done ? 190 : 20, 0);
        }
        if (done) {
            TextLabel* mark =
                Localized(b->gameObject(), TextKeys::missionDoneMark, {1, 0.5f}, {-100, 0}, {170, 70}, 34);
            mark->gameObject()->SetName("mission" + std::to_string(i + 1) + "Done");
            mark->GetComponent<TextUpdater>()->key = TextKeys::missionDoneMark;
            mark->SetColor({0.55f, 1, 0.45f, 1});
            mark->raycastTarget = false;
            mark->bestFit = true;
            mark->minFontSize = 20;
        }
    }
    LocalizedButton(c, "closeMissionsButton", TextKeys::close, {0.5f, 0}, {0, 85}, {300, 96},
                    call(&MainMenuController::CloseMissionsPnael), kButtonDark);
    panel->gameObject()->SetActive(false);
}

} // namespace

void BuildMainMenuScene(SceneBuildContext&) {
    // The farm's keys do not reach into the menu; Escape is the back key.
    KeyBindings::Clear();
    BuildMenuBackdrop();

    Canvas* canvas = UIFactory::CreateCanvas(WellKnownNames::canvas);
    GameObject* root = canvas->gameObject();
    auto* controller = root->AddComponent<MainMenuController>();
    const Call call = content::CallsOn(controller);

    BuildMenuCard(root, controller, call);
    BuildMissionsPanel(root, controller, call);
    controller->controller.Reset(BuildSettingsPanel(root, call(&MainMenuController::CloseSettingsPanel)));
    controller->settingsPanel.Reset(controller->controller->gameObject());
    root->AddComponent<MenuBackKey>()->menu.Reset(controller);
    // Last, so it covers everything while the next scene builds.
    content::AddLoadingScreen(root);
}

} // namespace menu
