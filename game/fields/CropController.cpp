/*
 * Turns a plant's stage into the mesh and scale of its object's first child. Growing, loading and
 * cutting look the stage up in CropStages and end in Show, which changes the child and then tells
 * the owner grid. Without a look or a child, Show does neither.
 */
#include "game/fields/CropController.h"

#include "game/fields/CropStages.h"
#include "game/fields/TerrainCropExpansion.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

engine::MeshFilter* CropController::StageFilter() const {
    engine::GameObject* first = gameObject()->FirstChildObject();
    return first ? first->GetComponent<engine::MeshFilter>() : nullptr;
}

void CropController::Show(uint8_t meshId, uint8_t scaleId) {
    if (!look) return;
    const auto mesh = static_cast<CropStages::StageMesh>(meshId);
    const auto scale = static_cast<CropStages::StageScale>(scaleId);
    engine::GameObject* first = gameObject()->FirstChildObject();
    if (!first) return;
    if (engine::MeshFilter* filter = first->GetComponent<engine::MeshFilter>()) {
        // None empties the filter; a null from MeshOf keeps the current mesh.
        if (mesh == CropStages::StageMesh::None)
            filter->mesh.reset();
        else if (const auto* m = CropStages::MeshOf(*look, mesh))
            filter->mesh = *m;
    }
    if (const engine::Vector3* s = CropStages::ScaleOf(*look, scale)) first->SetLocalScale(*s);
    // Comes last, so the grid finds the child's new mesh and scale.
    if (owner) owner->CropLookChanged(*this);
}

void CropController::UpdateCrop() {
    const int32_t grown = CropStages::Grown(cropState);
    // A plant at 9 or 10 comes back unchanged and skips the harvest check.
    if (grown != cropState) {
        cropState = grown;
        HarvestCheck();
    }
    const CropStages::Look l = CropStages::GrowthLook(cropState);
    if (l.changes()) Show(static_cast<uint8_t>(l.mesh), static_cast<uint8_t>(l.scale));
}

void CropController::LoadCrop() {
    const CropStages::Look l = CropStages::LoadLook(cropState);
    if (l.changes()) Show(static_cast<uint8_t>(l.mesh), static_cast<uint8_t>(l.scale));
}

void CropController::HarvestCheck() {
    if (CropStages::IsCut(cropState))
        Show(static_cast<uint8_t>(CropStages::kCut.mesh), static_cast<uint8_t>(CropStages::kCut.scale));
}

void CropController::OnDestroy() {
    // Clearing the owner afterwards keeps a later Show from reaching the grid.
    if (owner) owner->CropGone(*this);
    owner = nullptr;
}
