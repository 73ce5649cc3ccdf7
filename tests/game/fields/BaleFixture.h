#pragma once
// The small field of FieldFixture with real physics, a flat static ground slab on the field's middle,
// and a bale template like the farm's (a box body on the "bale" layer carrying a Bale): for the baler,
// the bale trailer's loader, the straw stack and the bale file.
#include "FieldFixture.h"

#include "game/fields/Bale.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainDatas.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <memory>

namespace fieldtest {

inline constexpr Vector3 kTestBaleSize{1.2f, 0.9f, 2.4f};

struct BaleFixture : FieldFixture {
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    Template bale{"TestBale", [] {
                      GameObject* root = GameObject::Create("Bale");
                      root->SetLayer(Layers::Bale);
                      root->AddComponent<Rigidbody>()->SetMass(350);
                      auto* box = root->AddComponent<BoxCollider>();
                      box->SetSize(kTestBaleSize);
                      box->SetCenter({0, kTestBaleSize.y * 0.5f, 0});
                      root->AddComponent<Bale>()->straw = 4.0f;
                      return root;
                  }};

    ~BaleFixture() override { physics.reset(); }

    // The field, its terrain as the scene's field terrain, and the ground slab whose top is at y = 1.
    void BuildWithGround() {
        Build();
        TerrainDatas::terrain.Reset(field->GetComponent<Terrain>());
        GameObject* ground = GameObject::Create("Ground");
        ground->SetPosition({0, 0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    }

    // A bale of `straw` standing on the slab at (x, z), turned `yaw`.
    GameObject* BaleAt(float x, float z, float straw = 4.0f, float yaw = 0.0f) {
        GameObject* o = Instantiate(bale, {x, 1.0f, z}, Quaternion::Euler(0, yaw, 0));
        o->GetComponent<Bale>()->straw = straw;
        return o;
    }
    int BalesLying() const {
        int n = 0;
        Bale::ForEach(*world->activeScene(), [&](const Bale&) { ++n; });
        return n;
    }
};

} // namespace fieldtest
