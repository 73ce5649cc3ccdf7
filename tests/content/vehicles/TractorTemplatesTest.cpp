// The tractor templates' camera rig: whatever way a tractor comes to point, its outdoor camera swings
// round behind it and looks the same way.
#include "content/vehicles/TractorTemplates.h"

#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

float Heading(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

// Holds the template's getter, not the template, so nothing is built when the cases are
// registered, only when the test body calls it with a world in place.
struct TemplateCase {
    const char* name;
    const Template& (*get)();
};
// GoogleTest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class TractorCameraRig : public ::testing::TestWithParam<TemplateCase> {
protected:
    // Declared first and so destroyed last: the physics and the driver are both built on this
    // world.
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};
};

TEST_P(TractorCameraRig, OutdoorCameraSwingsBehindTheTractorWhereverItPoints) {
    GameObject* ground = GameObject::Create("ground");
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({200, 1, 200});
    // Half the box's height down, which puts its top face at y = 0, just under the tractor's
    // wheels.
    box->SetCenter({0, -0.5f, 0});
    GameObject* root = Instantiate(GetParam().get(), {0, 0.05f, 0});
    ASSERT_NE(root, nullptr);
    TractorController* tc = root->GetComponent<TractorController>();
    ASSERT_NE(tc, nullptr);
    driver.Step(2);
    // The follow step turns the target with its former grandparent: only the root carries the heading.
    EXPECT_EQ(tc->vehicleCameras().OutdoorCameraTargetObject(), root);
    tc->EnterTractor();
    Transform* camera = tc->cameras[0].get();
    ASSERT_NE(camera, nullptr);
    // Measured before any turn, as the yardstick for how far behind the camera must be later.
    const float restDistance = Vector3::Distance(camera->position(), root->position());

    // The step from 180 to -135 crosses the seam where the angle changes sign, and the last one
    // returns to the start.
    for (float yaw : {90.0f, 180.0f, -135.0f, 0.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        root->SetRotation(Quaternion::Euler(0, yaw, 0));
        driver.Run(1.5f);
        // Wrapping the difference matters at the seam: a heading of -179 against a yaw of 180
        // gives -359, which wraps to 1.
        EXPECT_LT(std::fabs(Mathf::WrapAngle180(Heading(camera->forward()) - yaw)), 3.0f);
        const Vector3 offset = camera->position() - root->position();
        // The product is negative behind the tractor. With a rest distance of 10 the camera must
        // be at least 8 back along its axis.
        EXPECT_LT(Vector3::Dot(offset, root->forward()), -0.8f * restDistance); // behind it, not beside
    }
}

// The last argument names each case after its tractor instead of by index; GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Farm, TractorCameraRig,
                         ::testing::Values(TemplateCase{"SmallTractor", &farming::SmallTractorTemplate},
                                           TemplateCase{"LargeTractor", &farming::LargeTractorTemplate}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
