// The farm's store as built: its stock holds every vehicle and implement of the farm, each with the
// variants the store steps; the spawn area keeps the layout the controller addresses; each delivery
// point stands on free ground that no preview on the stand reaches; and every template can be shown
// and bought with the shown variants.
#include "tests/support/FarmSceneFixture.h"

#include "content/farm/FarmMachines.h"
#include "content/farm/FarmStore.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"
#include "game/equipment/FloorRotator.h"
#include "game/farm/GameController.h"
#include "game/farm/Spawnmanager.h"
#include "game/fields/ImplementController.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/FarmAccount.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

class FarmStore : public farmtest::FarmSceneTest {
protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        if (HasFatalFailure()) return;
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        store = canvas->GetComponent<Spawnmanager>();
        ASSERT_TRUE(gc && store);
    }

    // What the spawn check at spawn-area child `child` would count.
    size_t CollidersAtSpawn(int child) const {
        return Physics::OverlapSphere(gc->vehicleSpawnArea->GetChild(child)->position(),
                                      gc->store().settings.spawnCheckRadius)
            .size();
    }

    Spawnmanager* store = nullptr;
};

TEST_F(FarmStore, TheStockHoldsEveryVehicleAndImplementOfTheFarm) {
    std::set<std::string> stocked;
    for (const Template* t : store->templates)
        stocked.insert(t->name());
    EXPECT_EQ(stocked.size(), store->templates.size()) << "each template once";
    std::set<std::string> onTheFarm{"SmallTractor", "LargeTractor"};
    for (const farming::FarmMachinePlacement& p : farming::FarmMachinePlacements())
        onTheFarm.insert(std::string(p.name));
    for (const std::string& name : onTheFarm)
        EXPECT_TRUE(stocked.count(name)) << name;

    // Sorted before the first frame: every driven vehicle of the farm is a store vehicle.
    std::set<std::string> vehicles;
    for (const Template* t : store->tractors)
        vehicles.insert(t->name());
    EXPECT_EQ(vehicles, (std::set<std::string>{"SmallTractor", "LargeTractor", "CombineHarvester",
                                               "ForageHarvester", "CrawlerTractor"}));
    EXPECT_EQ(store->tractors.size() + store->equipments.size(), store->templates.size());

    // The load textures: grain, then maize and silage.
    ASSERT_EQ(store->fillTypeTextures.size(), 2u);
    for (const auto& texture : store->fillTypeTextures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_GT(texture->width(), 0);
    }
}

TEST_F(FarmStore, EveryTemplateComesInMotorsDesignsAndColours) {
    // Names of implements and designs are keys into the language tables. Both tables are parsed
    // once, and a key missing from either fails, even if the other language has it.
    std::vector<StringTable> tables;
    for (const char* path : {"stringtable/lang-en", "stringtable/lang-tr"}) {
        auto text = Resources::LoadText(path);
        ASSERT_TRUE(text) << path;
        tables.push_back(LocalizeText::ParseINI(*text));
    }
    auto inBothTables = [&tables](const std::string& key) {
        for (const StringTable& t : tables)
            if (!t.count(key)) return false;
        return true;
    };
    for (const Template* t : store->templates) {
        SCOPED_TRACE(t->name());
        // The presence of a TractorController decides which rules apply: vehicles must offer
        // motors, anything else must be an implement with a translated name.
        const bool vehicle = t->Has<TractorController>();
        if (vehicle) {
            const auto* motors = t->Inspect<MotorConfigurations>();
            ASSERT_NE(motors, nullptr);
            // The size is asserted before entries 0 and 1 are read, since indexing past the end is
            // undefined. A fatal failure in this loop ends the test, so the templates after it go
            // unchecked.
            ASSERT_GE(motors->motorConfiguration.size(), 2u);
            EXPECT_NE(motors->motorConfiguration[0].hp, motors->motorConfiguration[1].hp);
        } else {
            const auto* implement = t->Inspect<ImplementController>();
            ASSERT_NE(implement, nullptr);
            EXPECT_TRUE(inBothTables(implement->implementName)) << implement->implementName;
        }

        const auto* designs = t->Inspect<DesignConfigurations>();
        ASSERT_NE(designs, nullptr);
        ASSERT_GE(designs->designConfiguration.size(), 2u);
        // Two designs that look the same would be no choice: some node is shown in one and not the other.
        std::set<const GameObject*> shownInFirst, shownInSecond;
        // Only nodes the design switches on are collected; one it switches off counts the same as
        // one it does not mention. If both designs show just node A the sets are equal and the
        // test fails; A against B passes.
        for (const ObjectChange& change : designs->designConfiguration[0].parts) {
            ASSERT_NE(change.node.get(), nullptr);
            if (change.visibilityActive) shownInFirst.insert(change.node.get());
        }
        for (const ObjectChange& change : designs->designConfiguration[1].parts) {
            ASSERT_NE(change.node.get(), nullptr);
            if (change.visibilityActive) shownInSecond.insert(change.node.get());
        }
        EXPECT_NE(shownInFirst, shownInSecond);
        for (const DesignConfiguration& d : designs->designConfiguration)
            EXPECT_TRUE(inBothTables(d.name)) << d.name;

        const auto* colours = t->Inspect<BaseColorConfiguration>();
        ASSERT_NE(colours, nullptr);
        ASSERT_GE(colours->color.size(), 3u);
        EXPECT_FALSE(colours->materials.empty());
        // Colours are compared by their first three components, so (1, 0, 0, 1) and (1, 0, 0, 0.5)
        // would count as one and fail as a repeated choice.
        std::set<std::tuple<float, float, float>> distinct;
        for (const Vector4& c : colours->color)
            distinct.insert({c.x, c.y, c.z});
        EXPECT_EQ(distinct.size(), colours->color.size());
    }
}

// What the store's name line shows for each item (an implement's name, a vehicle's motors), in each
// language: no two items of the stock share a name, so two trailers are told apart before buying.
TEST_F(FarmStore, EveryStockItemHasANameOfItsOwnInBothLanguages) {
    for (const char* path : {"stringtable/lang-en", "stringtable/lang-tr"}) {
        SCOPED_TRACE(path);
        auto text = Resources::LoadText(path);
        ASSERT_TRUE(text);
        const StringTable table = LocalizeText::ParseINI(*text);
        std::map<std::string, std::string> owner; // shown name -> template
        for (const Template* t : store->templates) {
            std::vector<std::string> names;
            if (const auto* motors = t->Inspect<MotorConfigurations>();
                motors && t->Has<TractorController>()) {
                for (const MotorConfiguration& m : motors->motorConfiguration)
                    names.push_back(m.name);
            } else if (const auto* implement = t->Inspect<ImplementController>()) {
                const auto found = table.find(implement->implementName);
                ASSERT_NE(found, table.end()) << t->name() << ": " << implement->implementName;
                names.push_back(found->second);
            }
            ASSERT_FALSE(names.empty()) << t->name();
            for (const std::string& name : names) {
                EXPECT_FALSE(name.empty()) << t->name();
                const auto [at, fresh] = owner.emplace(name, t->name());
                EXPECT_TRUE(fresh) << "\"" << name << "\" names both " << at->second << " and " << t->name();
            }
        }
    }
}

// The controller finds things in the spawn area by child index, so the order of the children is
// part of the contract: child 0 is the turning stand, and children 1 and 2 are the delivery points
// the other tests probe. Inserting a child ahead of them would shift each role.
TEST_F(FarmStore, TheSpawnAreaKeepsTheLayoutTheStoreAddresses) {
    GameObject* area = gc->vehicleSpawnArea.get();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->activeSelf()) << "hidden until a kind is chosen";
    ASSERT_GE(area->childCount(), 4);
    GameObject* stand = area->GetChild(0)->gameObject();
    const auto* rotator = stand->GetComponent<FloorRotator>();
    ASSERT_NE(rotator, nullptr);
    EXPECT_EQ(rotator->floor.get(), stand);
    ASSERT_NE(stand->GetChild(0), nullptr);
    // The angle between the two rotations is tested instead of their components, because a
    // quaternion and its negative describe the same turn.
    EXPECT_TRUE(Quaternion::Angle(stand->localRotation(), Quaternion::Euler(0, -140, 0)) < 0.01f);
    // The store's own view, off with the area.
    const Camera* view = area->GetComponentInChildren<Camera>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject()->activeInHierarchy());
}

TEST_F(FarmStore, EachDeliveryPointIsFreeGroundThatNoPreviewReaches) {
    for (int child : {1, 2}) {
        SCOPED_TRACE(child);
        const std::vector<Collider*> found = Physics::OverlapSphere(
            gc->vehicleSpawnArea->GetChild(child)->position(), gc->store().settings.spawnCheckRadius);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(dynamic_cast<HeightfieldCollider*>(found[0]), nullptr) << found[0]->gameObject()->name();
    }

    // Every template on the stand in turn: the spawn checks still see the ground alone.
    gc->OpenStore();
    for (bool vehicles : {true, false}) {
        gc->TypeSelectorButton(vehicles);
        const size_t count = gc->templatesToInstantiate.size();
        for (size_t i = 0; i < count; ++i) {
            driver.Step(2);
            ASSERT_NE(gc->previewObject.get(), nullptr);
            SCOPED_TRACE(gc->previewObject->name());
            EXPECT_EQ(CollidersAtSpawn(1), 1u);
            EXPECT_EQ(CollidersAtSpawn(2), 1u);
            for (const Rigidbody* body : gc->previewObject->GetComponentsInChildren<Rigidbody>(true))
                EXPECT_TRUE(body->isKinematic());
            gc->NextSelect();
        }
    }
    gc->CloseStore();
}

TEST_F(FarmStore, EveryTemplateIsBoughtWithTheShownVariants) {
    // Money enough for the whole stock: this is about what a purchase places.
    gc->GetComponent<FarmAccount>()->Credit(10'000'000);
    const size_t vehiclesBefore = gc->tractorController.size();
    gc->OpenStore();
    size_t bought = 0;
    for (bool vehicles : {true, false}) {
        gc->TypeSelectorButton(vehicles);
        const size_t count = gc->templatesToInstantiate.size();
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(gc->templatesToInstantiate[i]->name());
            if (vehicles) gc->TractorMotorNext();
            gc->DesignNext();
            gc->ColorPrevious();
            const int colour = gc->previewObject->GetComponentInChildren<BaseColorConfiguration>()
                                   ->CurrentColorConfigurationIndex();
            gc->SelectButton();
            driver.Step(2);
            GameObject* copy = nullptr;
            if (vehicles) {
                ASSERT_EQ(gc->tractorController.size(), vehiclesBefore + i + 1);
                copy = gc->tractorController.back()->gameObject();
                EXPECT_EQ(copy->GetComponent<MotorConfigurations>()->CurrentMotorConfigurationIndex(), 1);
            } else {
                GameObject* spawn = gc->vehicleSpawnArea->GetChild(2)->gameObject();
                for (const Collider* c :
                     Physics::OverlapSphere(spawn->position(), gc->store().settings.spawnCheckRadius))
                    if (GameObject* root = c->gameObject()->transform()->root()->gameObject();
                        root->GetComponent<ImplementController>())
                        copy = root;
            }
            ASSERT_NE(copy, nullptr);
            ++bought;
            EXPECT_EQ(copy->GetComponentInChildren<DesignConfigurations>()->CurrentDesignConfigurationIndex(),
                      1);
            EXPECT_EQ(
                copy->GetComponentInChildren<BaseColorConfiguration>()->CurrentColorConfigurationIndex(),
                colour);
            // Cleared away for the next purchase.
            Destroy(copy);
            driver.Step(3);
            gc->NextSelect();
        }
    }
    EXPECT_EQ(bought, store->templates.size());
    gc->CloseStore();
}

// The shown price by the motor, the price line, and the account: a purchase the balance cannot pay is
// refused in red and places nothing; one it can pay takes exactly the shown price.
TEST_F(FarmStore, APurchaseCostsTheShownVariantsPriceAndIsRefusedBeyondTheBalance) {
    FarmAccount* account = gc->GetComponent<FarmAccount>();
    ASSERT_NE(account, nullptr);
    // A new farm buys any one machine with its strongest motor, but not two of the dearest.
    EXPECT_EQ(account->Balance(), farming::kFreeFarmStartingMoney);
    int64_t dearest = 0, dearestBase = 0;
    for (int64_t price : store->prices)
        dearestBase = std::max(dearestBase, price);
    ASSERT_EQ(store->prices.size(), store->templates.size());
    gc->OpenStore();
    for (bool vehicles : {true, false}) {
        gc->TypeSelectorButton(vehicles);
        for (size_t i = 0; i < gc->templatesToInstantiate.size(); ++i) {
            const auto* motors = gc->previewObject->GetComponentInChildren<MotorConfigurations>();
            for (size_t m = 0; m < (motors ? motors->motorConfiguration.size() : 1); ++m) {
                EXPECT_GT(gc->store().ShownPrice(), 0) << gc->previewObject->name();
                dearest = std::max(dearest, gc->store().ShownPrice());
                if (motors) gc->TractorMotorNext();
            }
            gc->NextSelect();
        }
    }
    EXPECT_GE(account->Balance(), dearest);
    EXPECT_LT(account->Balance(), 2 * dearestBase);

    // The small tractor: its stronger motor costs its extra power's share more.
    gc->TypeSelectorButton(true);
    ASSERT_EQ(gc->previewObject->name(), "SmallTractor");
    const auto* motors = gc->previewObject->GetComponentInChildren<MotorConfigurations>();
    const int64_t base = gc->store().ShownPrice();
    gc->TractorMotorNext();
    const int64_t stronger = gc->store().ShownPrice();
    EXPECT_EQ(stronger - base, (motors->motorConfiguration[1].hp - motors->motorConfiguration[0].hp) *
                                   gc->store().settings.pricePerExtraHorsepower);
    const TextGraphic* priceLine = gc->store().PriceLine();
    ASSERT_NE(priceLine, nullptr);
    EXPECT_NE(priceLine->text().find(FarmAccount::Format(stronger)), std::string::npos) << priceLine->text();

    // Short of the price by one: refused, in red, nothing placed, nothing taken.
    account->Spend(account->Balance() - (stronger - 1));
    const size_t vehiclesBefore = gc->tractorController.size();
    gc->SelectButton();
    driver.Step(2);
    EXPECT_EQ(gc->tractorController.size(), vehiclesBefore);
    EXPECT_EQ(account->Balance(), stronger - 1);
    const TextGraphic* result = gc->store().ResultLine();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(), LocalizeText::GetValueFromKey(TextKeys::notEnoughMoney));
    EXPECT_EQ(result->color(), gc->store().settings.nameLineRefused);
    EXPECT_EQ(priceLine->color(), gc->store().settings.nameLineRefused);

    // Exactly the price: bought, the balance at 0.
    account->Credit(1);
    gc->SelectButton();
    driver.Step(2);
    EXPECT_EQ(gc->tractorController.size(), vehiclesBefore + 1);
    EXPECT_EQ(account->Balance(), 0);
    EXPECT_EQ(result->color(), gc->store().settings.nameLineBought);
    gc->CloseStore();
}

TEST_F(FarmStore, TheStoresCameraStandsBackFurtherForALargerPreview) {
    const Transform* eye = gc->vehicleSpawnArea->transform()->Find("StoreCamera");
    ASSERT_NE(eye, nullptr);
    // From the preview's middle on the stand's axis to the camera.
    auto cameraFor = [&](bool vehicles, const std::string& name) {
        gc->TypeSelectorButton(vehicles);
        for (size_t i = 0; i < gc->templatesToInstantiate.size() && gc->previewObject->name() != name; ++i)
            gc->NextSelect();
        EXPECT_EQ(gc->previewObject->name(), name);
        driver.Step(2);
        float low = 1e9f, high = -1e9f;
        for (const MeshRenderer* r : gc->previewObject->GetComponentsInChildren<MeshRenderer>()) {
            low = std::min(low, r->worldBounds().min().y);
            high = std::max(high, r->worldBounds().max().y);
        }
        const Vector3 axis = gc->previewObject->transform()->parent()->position();
        return eye->position() - Vector3{axis.x, (low + high) * 0.5f, axis.z};
    };
    gc->OpenStore();
    const Vector3 plough = cameraFor(false, "Plough");
    const Vector3 tractor = cameraFor(true, "LargeTractor");
    const Vector3 combine = cameraFor(true, "CombineHarvester");
    EXPECT_LT(plough.magnitude(), tractor.magnitude());
    EXPECT_LT(tractor.magnitude(), combine.magnitude());
    // From one direction, so each preview shows in the same place on the screen.
    EXPECT_GT(Vector3::Dot(plough.normalized(), combine.normalized()), 0.9999f);
    gc->CloseStore();
}

} // namespace
