#include "content/missions/MissionScene.h"

#include "content/common/LoadingPanel.h"
#include "content/common/LowPolyMeshes.h"
#include "content/common/Widgets.h"
#include "content/farm/FarmTerrain.h"

#include "game/farm/BackKeyRouter.h"
#include "game/farm/DayNightManager.h"
#include "game/farm/GameController.h"
#include "game/farm/MissionGoal.h"
#include "game/fields/GroundBales.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/frontend/DialogueController.h"
#include "game/frontend/DialogueUpdater.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>
#include <string>

using namespace engine;
using content::Backdrop;
using content::FitToCanvas;
using content::kButtonDark;
using content::kGetInOut;
using content::kHelpCard;
using content::kPanel;
using content::Localized;
using content::LocalizedButton;
using content::Pinned;

namespace missions {

namespace {

// The dialogue card at the foot of the screen, canvas units; narrower where the canvas is.
constexpr Vector2 kCardSize{1400, 300};
constexpr float kCardBottom = 50;

const Color kMarker{1.0f, 0.48f, 0.05f, 1};

// The square on the ground: an orange pad a hand high over the ground, and a post at each corner
// with an orange top, visible from across the yard. No colliders: vehicles drive straight in.
GameObject* GoalMarker(const MissionSpec& spec) {
    const Vector3 c = spec.goalCentre;
    const float ground = farming::FarmGroundHeight(c.x, c.z);
    const float side = spec.goalHalfSize * 2.0f;
    auto pad = farming::PlainMaterial("MissionPad", {kMarker.r, kMarker.g, kMarker.b, 1}, 0.1f);
    auto white = farming::PlainMaterial("MissionPostWhite", {0.95f, 0.95f, 0.92f, 1}, 0.1f);
    auto top = farming::PaintMaterial("MissionPostTop", kMarker);
    GameObject* area = farming::AddNode(nullptr, "missionGoalArea", {c.x, ground, c.z});
    const bool ploughing = spec.kind == MissionGoalKind::PloughArea;
    if (!ploughing) {
        farming::AddBox(area, "MissionPad", {side, 0.04f, side}, pad, {0, 0.04f, 0});
        // The pad's inner part a shade darker, so the square reads as a frame from the driver's seat.
        farming::AddBox(area, "MissionPadInner", {side - 1.2f, 0.04f, side - 1.2f},
                        farming::PlainMaterial("MissionPadInner", {0.8f, 0.36f, 0.04f, 1}, 0.1f),
                        {0, 0.07f, 0});
    }
    const float h = spec.goalHalfSize;
    const float l = ploughing && spec.halfLength > 0 ? spec.halfLength : h;
    for (float x : {-h, h})
        for (float z : {-l, l}) {
            farming::AddBox(area, "MissionPost", {0.18f, 1.6f, 0.18f}, white, {x, 0.8f, z});
            farming::AddBox(area, "MissionPostTop", {0.24f, 0.4f, 0.24f}, top, {x, 1.75f, z});
        }
    return area;
}

// The goal line. Where the screen is wide enough, a band at the top between the corner buttons, its
// text taking a second line or a smaller size as it needs; on an upright screen, where the corners
// leave no room between them, a box across the screen under the top corners' controls (and under the
// load bar and hitch marker of the driving panel), as tall as its text wraps to.
constexpr float kGoalWidth = 900, kGoalBandHeight = 72, kGoalBandTop = -66;
constexpr float kGoalUnderFieldLine = -170; // under the field entry line (76 high at 80 from the top)
constexpr float kCornerRoom = 900;          // what the corner buttons take from the top band
constexpr float kNarrowestBand = 560;       // a band narrower than this goes under the corners
constexpr float kGoalBoxTop = -460;         // the upright box's top edge, from the screen's top
constexpr float kGoalEdge = 24, kGoalPadX = 18, kGoalPadY = 10;
constexpr float kGoalFontSize = 26, kGoalUprightFontSize = 30;

// On the canvas, so it also brings the goal line back: the store's view of its stand is the whole
// screen behind the store panel, and the goal line stays out of it while the store shows.
class GoalLineLayout : public Component {
public:
    Handle<RectTransform> box;
    Handle<TextGraphic> text;
    Handle<GameObject> store;
    Handle<GameObject> fieldLine;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    void Arrange() {
        RectTransform* b = box.get();
        TextGraphic* t = text.get();
        if (!b || !t) return;
        const GameObject* s = store.get();
        const bool shown = !(s && s->activeInHierarchy());
        if (b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
        Canvas* canvas = b->canvas();
        if (!canvas || !shown) return;
        const Vector2 space = canvas->size();
        const float band = std::min(kGoalWidth, space.x - kCornerRoom);
        if (band >= kNarrowestBand) {
            b->anchorMin = b->anchorMax = {0.5f, 1};
            b->pivot = {0.5f, 0.5f};
            // The field entry line takes the same band for a few seconds on a field: the goal steps
            // down under it meanwhile.
            const GameObject* line = fieldLine.get();
            const bool under = line && line->activeInHierarchy();
            b->anchoredPosition = {0, under ? kGoalUnderFieldLine : kGoalBandTop};
            b->sizeDelta = {band, kGoalBandHeight};
            t->fontSize = kGoalFontSize;
            return;
        }
        const float width = space.x - 2 * kGoalEdge;
        t->fontSize = kGoalUprightFontSize;
        // Measured only when the text or the width changes.
        if (t->text() != measuredText_ || width != measuredWidth_) {
            measuredText_ = t->text();
            measuredWidth_ = width;
            TextLayoutSettings settings = t->settings();
            settings.bestFit = false;
            measuredHeight_ = TextBounds(measuredText_, settings, {0, 0, width - 2 * kGoalPadX, 1000}).height;
        }
        b->anchorMin = b->anchorMax = {0.5f, 1};
        b->pivot = {0.5f, 1};
        b->anchoredPosition = {0, kGoalBoxTop};
        b->sizeDelta = {width, std::max(kGoalBandHeight, measuredHeight_ + 2 * kGoalPadY + 4)};
    }

private:
    std::string measuredText_;
    float measuredWidth_ = -1, measuredHeight_ = 0;
};

GameObject* GoalLine(GameObject* root, const MissionSpec& spec) {
    Image* box =
        Backdrop(root, "missionGoalBox", {0.5f, 1}, {0, kGoalBandTop}, {kGoalWidth, kGoalBandHeight}, kPanel);
    box->raycastTarget = false;
    TextLabel* text = Localized(box->gameObject(), spec.goalKey, {0.5f, 0.5f}, {0, 0}, {0, 0}, kGoalFontSize);
    text->GetComponent<RectTransform>()->Stretch(kGoalPadX, 2, kGoalPadX, 2);
    text->raycastTarget = false;
    // A long goal in a narrow band takes a smaller size rather than running out of the band.
    text->bestFit = true;
    text->minFontSize = 18;
    auto* layout = root->AddComponent<GoalLineLayout>();
    layout->box.Reset(box->GetComponent<RectTransform>());
    layout->text.Reset(text);
    if (const GameController* gc = root->GetComponent<GameController>()) {
        layout->store.Reset(gc->storeMenu.get());
        if (const GameObject* driving = gc->vehicleControlPanel.get())
            if (Transform* line = driving->transform()->Find("fieldEntryLine"))
                layout->fieldLine.Reset(line->gameObject());
    }
    return box->gameObject();
}

TextLabel* GoalText(GameObject* goalLine) {
    return goalLine->transform()->GetChild(0)->gameObject()->GetComponent<TextLabel>();
}

GameObject* DialoguePanel(GameObject* root, const MissionSpec& spec) {
    // A light dim over the whole screen: the HUD below shows, but its controls wait for the dialogue.
    Image* panel = UIFactory::CreatePanel(root, "dialoguePanel", {0, 0, 0, 0.4f});
    GameObject* p = panel->gameObject();
    p->AddComponent<DialogueController>();

    Image* card =
        Pinned(Backdrop(p, "DialogueCard", {0.5f, 0}, {0, kCardBottom}, kCardSize, kHelpCard), {0.5f, 0});
    auto* fit = card->gameObject()->AddComponent<FitToCanvas>();
    fit->preferred = kCardSize;
    fit->fraction = {1, 0};
    fit->margin = {80, 0};

    Button* next = LocalizedButton(card->gameObject(), "dialogueNextButton", TextKeys::next, {1, 0},
                                   {-175, 70}, {270, 90}, {}, kGetInOut);

    TextLabel* text = UIFactory::CreateLabel(card->gameObject(), "dialogueText", "", {0.5f, 0.5f}, {0, 0},
                                             {0, 0}, 40, Color::white(), TextAlignment::MiddleLeft);
    text->GetComponent<RectTransform>()->Stretch(60, 120, 60, 30);
    text->raycastTarget = false;
    auto* updater = text->gameObject()->AddComponent<DialogueUpdater>();
    updater->finaltext = static_cast<int32_t>(spec.introKeys.size());
    updater->text.Reset(next->gameObject());
    for (std::string_view key : spec.introKeys)
        updater->dialogues.push_back({"", std::string(key)});
    for (std::string_view key : spec.closingKeys)
        updater->dialogues.push_back({"", std::string(key)});

    Handle<DialogueController> dialogue(p->GetComponent<DialogueController>());
    next->onClick.AddListener([dialogue] {
        if (DialogueController* d = dialogue.get()) d->NextDialogue();
    });
    return p;
}

// Over the farm's own level-completed panel, which keeps its dim: that panel's title in the middle,
// moved here so it draws over the dialogue panel's shade too, and above it the way back, clear of the
// dialogue card at the foot.
// The way home above the title; where the screen is wide enough Retry to its left and the next mission
// to its right in one row, else both under the title in a column, clear of the goal box above.
constexpr Vector2 kEndButton{340, 110};
constexpr float kEndButtonStep = 360, kEndRowY = 170, kEndColumnY = -170, kEndColumnStep = 130;
constexpr float kEndRowWidth = 2 * kEndButtonStep + kEndButton.x + 80;

class EndButtonsLayout : public Component {
public:
    Handle<RectTransform> retry, next;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange() {
        const RectTransform* self = GetComponent<RectTransform>();
        const Canvas* canvas = self ? self->canvas() : nullptr;
        if (!canvas) return;
        const bool row = canvas->size().x >= kEndRowWidth;
        if (RectTransform* r = retry.get())
            r->anchoredPosition = row ? Vector2{-kEndButtonStep, kEndRowY} : Vector2{0, kEndColumnY};
        if (RectTransform* n = next.get())
            n->anchoredPosition =
                row ? Vector2{kEndButtonStep, kEndRowY} : Vector2{0, kEndColumnY - kEndColumnStep};
    }
};

GameObject* CompletedPanel(GameObject* root, GameController& gc, const MissionSpec& spec) {
    GameObject* panel = content::Panel(root, "missionCompletedPanel");
    if (GameObject* level = gc.levelCompletedPanel.get())
        while (Transform* child = level->transform()->GetChild(0))
            child->SetParent(panel->transform(), false);
    Handle<GameController> h(&gc);
    LocalizedButton(
        panel, "completedHomeButton", TextKeys::mainMenu, {0.5f, 0.5f}, {0, 170}, kEndButton,
        [h] {
            if (GameController* g = h.get()) g->GotoHomePage();
        },
        kGetInOut);
    // Both load by scene index (mission n is scene n) through the loading screen, which the mission may
    // add to the Canvas only after this panel.
    auto load = [canvas = Handle<GameObject>(root)](int32_t scene) {
        GameObject* c = canvas.get();
        if (LoadingScreen* l = c ? c->GetComponent<LoadingScreen>() : nullptr) l->LoadScene(scene);
        Time::SetTimeScale(1.0f);
    };
    if (spec.number > 0) {
        auto* layout = panel->AddComponent<EndButtonsLayout>();
        Button* retry = LocalizedButton(
            panel, "completedRetryButton", TextKeys::retryMission, {0.5f, 0.5f}, {-kEndButtonStep, 170},
            kEndButton, [load, n = spec.number] { load(n); }, kGetInOut);
        layout->retry.Reset(retry->GetComponent<RectTransform>());
        if (spec.hasNext)
            layout->next.Reset(LocalizedButton(
                                   panel, "completedNextButton", TextKeys::nextMission, {0.5f, 0.5f},
                                   {kEndButtonStep, 170}, kEndButton,
                                   [load, n = spec.number] { load(n + 1); }, kGetInOut)
                                   ->GetComponent<RectTransform>());
    }
    panel->SetActive(false);
    return panel;
}

} // namespace

void AddMission(GameController& gc, const MissionSpec& spec) {
    GameObject* root = gc.gameObject();
    GameObject* area = GoalMarker(spec);
    GameObject* goalLine = GoalLine(root, spec);
    GameObject* dialogue = DialoguePanel(root, spec);
    GameObject* completed = CompletedPanel(root, gc, spec);
    dialogue->GetComponent<DialogueController>()->completedPanel.Reset(completed);

    auto* goal = root->AddComponent<MissionGoal>();
    goal->target.Reset(area->transform());
    goal->halfSize = spec.goalHalfSize;
    goal->vehicleNumber = spec.vehicleNumber;
    goal->dialoguePanel.Reset(dialogue);
    goal->missionNumber = spec.number;
    goal->kind = spec.kind;
    goal->halfLength = spec.halfLength;
    if (spec.kind == MissionGoalKind::PloughArea) {
        goal->requiredShare = spec.requiredShare;
        goal->progressKey = std::string(spec.progressKey);
        goal->progressLabel.Reset(GoalText(goalLine));
    }

    // A mission is played in daylight whatever hour the free farm was saved at, and playing it must not
    // move the farm's clock.
    if (DayNightManager* clock = root->GetComponent<DayNightManager>()) {
        clock->usesStoredClock = false;
        clock->currentHour = spec.startHour;
        clock->currentMinute = spec.startMinute;
    }
    // Nor the farm's field: a mission opens on the scene's own field every time (its Restart too), and
    // what is worked in it is never saved, so the pause menu offers no save. The scene is not awake
    // yet, so the field reads nothing before this.
    if (const Scene* scene = root->scene())
        for (GameObject* o : scene->RootObjects()) {
            for (auto* crops : o->GetComponentsInChildren<TerrainCropExpansion>(true))
                crops->usesSavedField = false;
            for (auto* swaths : o->GetComponentsInChildren<TerrainBulkExpansion>(true))
                swaths->usesSavedField = false;
            for (auto* bales : o->GetComponentsInChildren<GroundBales>(true))
                bales->usesSavedField = false;
        }
    if (GameObject* pause = gc.pauseMenu.get())
        for (Button* button : pause->GetComponentsInChildren<Button>(true))
            if (button->gameObject()->name() == "saveButton") button->gameObject()->SetActive(false);
    // The introduction and the end stand still until their own buttons let go; the back key must not
    // pause and resume the game into motion under them.
    if (BackKeyRouter* backKey = root->GetComponent<BackKeyRouter>())
        for (GameObject* panel : {dialogue, completed})
            backKey->holdsTime.emplace_back(panel);

    // Under the pause menu, so pausing during the introduction shows the whole pause menu and its
    // buttons answer: the goal line, the level-completed dim, then the dialogue over it (the closing
    // words stay readable and their Next button reachable at the end). The completion panel with the way
    // home stays above everything but the loading panel.
    if (GameObject* pause = gc.pauseMenu.get())
        for (GameObject* o : {goalLine, gc.levelCompletedPanel.get(), dialogue})
            if (o) o->transform()->SetSiblingIndex(pause->transform()->GetSiblingIndex());

    // The loading panel covers everything, the mission's panels too.
    LoadingScreen* loading = root->GetComponent<LoadingScreen>();
    if (!loading) loading = content::AddLoadingScreen(root);
    if (GameObject* p = loading->LoadingScreenPanel.get()) p->transform()->SetAsLastSibling();
}

} // namespace missions
