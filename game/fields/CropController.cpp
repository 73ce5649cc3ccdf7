/*
 * Turns a plant's stage number into a mesh and scale on its first child, then tells the owning
 * grid that the look changed. UpdateCrop steps the stage and applies what differs from the one
 * before, while LoadCrop sets the full look from the stage alone. Both end in Show, which does the
 * writing.
 */
#include "game/fields/CropController.h"

#include "game/fields/TerrainCropExpansion.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

engine::MeshFilter* CropController::StageFilter() const {
    engine::GameObject* first = gameObject()->FirstChildObject();
    return first ? first->GetComponent<engine::MeshFilter>() : nullptr;
}

void CropController::Show(const std::shared_ptr<engine::Mesh>* mesh, const engine::Vector3* scale,
                          bool clearMesh) {
    engine::GameObject* first = gameObject()->FirstChildObject();
    if (!first) return;
    if (engine::MeshFilter* filter = first->GetComponent<engine::MeshFilter>()) {
        // Clearing wins over a passed mesh; with neither, the filter keeps the mesh it has.
        if (clearMesh)
            filter->mesh.reset();
        else if (mesh)
            filter->mesh = *mesh;
    }
    if (scale) first->SetLocalScale(*scale);
    // Comes last because the grid receives only the plant, so mesh and scale must already be in
    // place.
    if (owner) owner->CropLookChanged(*this);
}

void CropController::UpdateCrop() {
    if (cropState <= 8) {
        ++cropState;
        HarvestCheck();
    }
    if (!look) return;
    const CropLook& l = *look;
    switch (cropState) {
    case 0:
        Show(nullptr, nullptr, true);
        break;
    case 1:
        Show(&l.crop1, &l.growState1);
        break;
    case 2:
        // No mesh is passed: crop1 stays from stage 1 and only the scale grows.
        Show(nullptr, &l.growState2);
        break;
    case 3:
        Show(&l.crop2, &l.growState3);
        break;
    case 4:
        Show(&l.crop3, &l.growState4);
        break;
    case 5:
        Show(&l.crop4, &l.growState5);
        break;
    case 9:
        Show(&l.crop5, &l.growState5);
        break;
    default:
        break; // 6 ... 8 look as 5; 10 is already stubble
    }
}

void CropController::LoadCrop() {
    if (!look) return;
    const CropLook& l = *look;
    switch (cropState) {
    case 0:
        Show(nullptr, nullptr, true);
        break;
    case 1:
        Show(&l.crop1, &l.growState1);
        break;
    case 2:
        // Names crop1 again, since a plant restored at stage 2 has not been through stage 1.
        Show(&l.crop1, &l.growState2);
        break;
    case 3:
        Show(&l.crop2, &l.growState3);
        break;
    case 4:
        Show(&l.crop3, &l.growState4);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        Show(&l.crop4, &l.growState5);
        break;
    case 9:
        Show(&l.crop5, &l.growState5);
        break;
    case 10:
        Show(&l.crop6_cut, &l.growState5);
        break;
    default:
        break;
    }
}

void CropController::HarvestCheck() {
    // Lower stages set through SetCropState stay unshown until LoadCrop or UpdateCrop runs.
    if (cropState > 9 && look) Show(&look->crop6_cut, &look->growState5);
}

void CropController::OnDestroy() {
    if (owner) owner->CropGone(*this);
    owner = nullptr;
}
