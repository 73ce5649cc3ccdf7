#include "game/fillvolume/FillVolumeController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

void FillVolumeController::Awake() {
    TakeStartMesh();
}

void FillVolumeController::TakeStartMesh() {
    engine::GameObject* load = fillVolume.get();
    if (startMeshTaken_ || !load) return;
    startMeshTaken_ = true;
    auto* filter = load ? load->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) return; // every cut then reports the missing mesh
    // The load object gets a copy of its own: a template's mesh may be shared by every trailer built
    // from it, and the copy is what the cuts start from.
    startMesh = std::make_shared<engine::Mesh>(*filter->mesh);
    filter->SetMesh(startMesh);
    for (const engine::Vector3& v : startMesh->vertices())
        maxheight = std::max(maxheight, v.y);
}

void FillVolumeController::Show() {
    if (engine::GameObject* load = fillVolume.get()) load->SetActive(true);
}

void FillVolumeController::Hide() {
    if (engine::GameObject* load = fillVolume.get()) load->SetActive(false);
}

void FillVolumeController::UpdateFillVolume(float percent) {
    engine::GameObject* load = fillVolume.get();
    if (!load) return;
    TakeStartMesh();
    cutter.Cut(load, startMesh, {0.0f, maxheight * percent, 0.0f}, load->up());
}
