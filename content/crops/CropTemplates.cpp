/*
 * Builds the plant and swath objects that the field grids use, and fits those grids to a terrain.
 * The numbers from LookOf and the stage meshes meet in one shared look per kind, which BuildCrop
 * hangs on a controller beside the child that shows the plant. Templates are registered on first
 * request and then reused. AddFieldState ties it together, filling the crop and swath grids with
 * templates and the common material.
 */
#include "content/crops/CropTemplates.h"

#include "content/common/LowPolyMeshes.h"
#include "content/common/SharedWhileUsed.h"
#include "content/crops/CropMeshes.h"
#include "game/farm/CropGrowthClock.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/specializations/ObjectTags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <string>

using namespace engine;

namespace farming {

namespace {

// The five vectors are plant scales for stages 1 to 5; the cut stage has a mesh but no scale here.
struct KindLook {
    const char* templateName;
    float amount; // yield per plant
    Vector3 growState1, growState2, growState3, growState4, growState5;
};

// Scales on top of the stage meshes: a young crop stays low and narrow, and grows into its meshes.
KindLook LookOf(CropType kind) {
    // The initialisers are positional, so their order must follow KindLook. For example, young
    // wheat blades rise at most about 0.43 m in the mesh, and the height scale of 0.5 brings that
    // to about 0.22 m.
    switch (kind) {
    case CropType::barley:
        return {"Barley",      1.0f,          {0.6f, 0.5f, 0.6f}, {0.85f, 0.8f, 0.85f},
                {1, 0.85f, 1}, {1, 0.95f, 1}, {1, 1, 1}};
    case CropType::maize:
        return {"Maize", 4.0f, {0.7f, 0.6f, 0.7f}, {0.9f, 0.85f, 0.9f}, {1, 0.9f, 1}, {1, 1, 1}, {1, 1, 1}};
    case CropType::sugarBeet:
        // Beet reaches full scale at stage 2 because BeetMesh itself lengthens the leaves from
        // 0.16 to 0.3 and then 0.45.
        return {"SugarBeet", 3.0f, {0.7f, 0.7f, 0.7f}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1.1f, 1.1f, 1.1f}};
    default:
        return {"Wheat",       1.0f,          {0.6f, 0.5f, 0.6f}, {0.85f, 0.8f, 0.85f},
                {1, 0.85f, 1}, {1, 0.95f, 1}, {1, 1, 1}};
    }
}

std::shared_ptr<const CropLook> SharedLook(CropType kind) {
    return SharedWhileUsed(static_cast<int>(kind), [kind] {
        const KindLook k = LookOf(kind);
        auto look = std::make_shared<CropLook>();
        look->crop1 = CropStageMesh(kind, CropStageLook::Young);
        look->crop2 = CropStageMesh(kind, CropStageLook::Growing);
        look->crop3 = CropStageMesh(kind, CropStageLook::Eared);
        look->crop4 = CropStageMesh(kind, CropStageLook::Ripening);
        look->crop5 = CropStageMesh(kind, CropStageLook::Ripe);
        look->crop6_cut = CropStageMesh(kind, CropStageLook::Cut);
        look->growState1 = k.growState1;
        look->growState2 = k.growState2;
        look->growState3 = k.growState3;
        look->growState4 = k.growState4;
        look->growState5 = k.growState5;
        // Converting here makes the lambda return a pointer to const, so plants sharing the look
        // cannot alter it for each other.
        return std::shared_ptr<const CropLook>(look);
    });
}

GameObject* BuildCrop(CropType kind) {
    const KindLook k = LookOf(kind);
    std::shared_ptr<const CropLook> look = SharedLook(kind);
    GameObject* root = GameObject::Create(k.templateName);
    root->SetTag(CropTag(kind));
    GameObject* plant = GameObject::Create("Plant");
    plant->SetParent(root, false);
    // Before its first growth step a plant shows as a seedling: the young mesh at its young scale.
    plant->AddComponent<MeshFilter>()->mesh = look->crop1;
    plant->SetLocalScale(look->growState1);
    auto* controller = root->AddComponent<CropController>();
    controller->Crop = kind;
    controller->amount = k.amount;
    // Moved last, since the mesh and scale above are still read through this pointer.
    controller->look = std::move(look);
    return root;
}

} // namespace

// The first call registers all four templates, whichever kind it asks for; the statics keep later
// calls from registering a name again.
const Template* CropTemplate(CropType kind) {
    static const Template* wheat = Template::Register("Wheat", [] { return BuildCrop(CropType::wheat); });
    static const Template* barley = Template::Register("Barley", [] { return BuildCrop(CropType::barley); });
    static const Template* maize = Template::Register("Maize", [] { return BuildCrop(CropType::maize); });
    static const Template* beet =
        Template::Register("SugarBeet", [] { return BuildCrop(CropType::sugarBeet); });
    switch (kind) {
    case CropType::wheat:
        return wheat;
    case CropType::barley:
        return barley;
    case CropType::maize:
        return maize;
    case CropType::sugarBeet:
        return beet;
    default:
        return nullptr;
    }
}

const Template& SwathTemplate() {
    static const Template* t = Template::Register("StrawSwath", [] {
        GameObject* root = GameObject::Create("StrawSwath");
        // The ridge's edges lie at y = 0, so scaling its height keeps it on the ground: a height
        // scale of 0.5 gives a crest of about 0.125 m.
        AddPart(root, "Straw", SwathMesh(), PlainMaterial("Straw", {0.86f, 0.74f, 0.42f, 1}, 0.05f),
                {0, 0, 0});
        return root;
    });
    return *t;
}

std::shared_ptr<Material> CropMaterial() {
    return SharedWhileUsed(0, [] {
        auto m = Material::Create("Custom/InstancedCrop");
        m->name = "Crops";
        m->SetColor({1, 1, 1, 1});
        m->SetFloat("_Cutoff", 0.0f);
        m->SetFloat("_Sway", 0.04f);
        // Leaves are single layers of triangles, which would vanish from one side if back faces
        // were culled.
        m->doubleSided = true;
        return m;
    });
}

void AddFieldState(GameObject& terrainObject) {
    auto* crops = terrainObject.AddComponent<TerrainCropExpansion>();
    // The slot index is the enum value, so the grid finds a kind's template by casting the kind.
    for (CropType kind : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
        crops->crop[static_cast<int>(kind)] = CropTemplate(kind);
    crops->cropMaterial = CropMaterial();
    auto* swaths = terrainObject.AddComponent<TerrainBulkExpansion>();
    swaths->bulks[0] = &SwathTemplate();
    terrainObject.AddComponent<CropGrowthClock>();
}

} // namespace farming
