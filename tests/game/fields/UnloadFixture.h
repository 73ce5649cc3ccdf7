#pragma once
// Unloading on the small field of FieldFixture: a trailer (a load box 2 m wide, 4 m long, 1 m high,
// its collider, its load display and fill unit) that the tests put where they want it, and a way to
// build a harvester's tank. Every toast shown is collected; the texts are a small English table.
#include "FieldFixture.h"

#include "game/fields/ImplementController.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/frontend/LocalizeText.h"
#include "game/vehicles/TractorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace fieldtest {

// A trailer of 12000 units: its load box (2 m wide, 1 m high, 4 m long) centred on its origin, with a
// collider the same size and a load display; facing +Z.
inline ImplementController* BuildTrailer(Vector3 centre = {100, 0, 100}) {
    GameObject* o = GameObject::Create("trailer");
    o->SetActive(false);
    o->SetPosition(centre);
    o->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    auto* ic = o->AddComponent<ImplementController>();
    ic->vehicleType = VehicleType::Trailer;
    ic->fillUnitCapacity = 12000;
    GameObject* load = GameObject::Create("Load");
    load->SetParent(o, false);
    load->AddComponent<MeshFilter>()->mesh = Meshes::Box({2.0f, 1.0f, 4.0f});
    load->AddComponent<MeshRenderer>();
    o->AddComponent<FillVolumeController>()->fillVolume.Reset(load);
    o->SetActive(true);
    return ic;
}

struct UnloadFixture : FieldFixture {
    std::unique_ptr<PhysicsWorld> physics;
    GameObject* trailerObject = nullptr;
    ImplementController* trailer = nullptr;
    std::vector<std::string> toasts;
    int toastListener = 0;

    void SetUp() override {
        physics = std::make_unique<PhysicsWorld>(*world);
        LocalizeText::keyValuePairs =
            LocalizeText::ParseINI("text_TrailerFull=The trailer is full\n"
                                   "text_TrailerHoldsOtherCrop=The trailer holds {crop}\n"
                                   "text_NoTrailerInReach=No trailer\n"
                                   "text_TankFull=The tank is full\n"
                                   "text_wheat=Wheat\ntext_barley=Barley\n"
                                   "text_maize=Maize\ntext_silage=Silage\n");
        toastListener = Log::AddListener([this](const LogEntry& e) {
            constexpr std::string_view mark = "Toast: ";
            if (e.message.starts_with(mark)) toasts.push_back(e.message.substr(mark.size()));
        });
        Build(32);
        trailer = BuildTrailer();
        trailerObject = trailer->gameObject();
        PlaceTrailer({100, 0, 100});
    }
    void TearDown() override {
        Log::RemoveListener(toastListener);
        LocalizeText::ResetForTesting();
    }

    // The trailer's load box centred on `centre` (0.5 m from its floor to its top), facing +Z.
    void PlaceTrailer(Vector3 centre) {
        trailerObject->SetPosition(centre);
        Step();
    }
    void Load(float amount, CropType crop) {
        trailer->SetTrailerCropType(crop);
        trailer->SetFillUnit(amount);
    }
    static void Fill(TractorController& tank, float amount, CropType crop) {
        tank.SetCurrentCrop(crop);
        tank.SetCurrentFillUnit(amount);
    }
    int ToastsSaying(const std::string& text) const {
        int n = 0;
        for (const std::string& t : toasts)
            n += t == text;
        return n;
    }
};

} // namespace fieldtest
