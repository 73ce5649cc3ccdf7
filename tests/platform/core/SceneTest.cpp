/*
 * Checks how objects are built, found and torn down through templates and scenes. Marker copies
 * its value at the moment it wakes, so valueAtAwake tells whether waking came before or after a
 * field was set, or has not come yet. The template tests place or inspect what BuildCrate makes,
 * while the last two tests set up a second scene, switch to it and only then unload the first. The
 * world and the frame stepping come from CoreFixture.
 */
#include "CoreFixture.h"

#include "platform/core/Template.h"

using namespace engine;

namespace {
struct Marker : Component {
    int value = 0;
    // No test assigns -1 to value, so reading it here means Awake has not run.
    int valueAtAwake = -1;
    void Awake() override { valueAtAwake = value; }
};
struct Other : Component {};

GameObject* BuildCrate() {
    GameObject* root = GameObject::Create("Crate");
    root->SetTag("crate");
    // The value is assigned after AddComponent returns. On a live object Awake would already have
    // run and copied 0; in a template build waking is held back, so it copies 7.
    root->AddComponent<Marker>()->value = 7;
    GameObject* lid = GameObject::Create("Lid");
    lid->SetParent(root, false);
    lid->SetLocalPosition({0, 1, 0});
    lid->AddComponent<Other>();
    return root;
}
} // namespace

TEST_F(CoreFixture, TemplatesWakeOnlyOnceBuiltAndPlaced) {
    Template crate("Crate", BuildCrate);
    GameObject* parent = GameObject::Create("Shelf");
    // The shelf stands away from the origin so that a pose wrongly taken as local would show: the
    // crate would land at (101, 2, 3).
    parent->SetPosition({100, 0, 0});
    GameObject* c = Instantiate(crate, {1, 2, 3}, Quaternion::Euler(0, 90, 0), parent);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Marker>()->valueAtAwake, 7); // the builder's values were set before Awake
    EXPECT_EQ(c->position(), Vector3(1, 2, 3)); // the pose is the world pose, kept under the parent
    EXPECT_EQ(c->parent(), parent);
    // The lid is one unit up in the crate's frame and the crate turns about the up axis only, so
    // the turn does not move it: (1, 2, 3) + (0, 1, 0).
    EXPECT_EQ(c->transform()->Find("Lid")->position(), Vector3(1, 3, 3));
}

TEST_F(CoreFixture, InspectingATemplateAddsNothingToTheScene) {
    Template crate("Crate", BuildCrate);
    size_t before = world->activeScene()->objectCount();
    EXPECT_TRUE(crate.Has<Other>()); // found in the prototype's children
    EXPECT_EQ(crate.Inspect<Marker>()->value, 7);
    EXPECT_EQ(crate.Inspect<Marker>()->valueAtAwake, -1); // a prototype never wakes
    EXPECT_EQ(world->activeScene()->objectCount(), before);
    // BuildCrate creates and tags its objects in the ordinary way, yet neither lookup may reach
    // the prototype.
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("crate"), nullptr);
    EXPECT_EQ(crate.Prototype(), crate.Prototype()); // built once
}

TEST_F(CoreFixture, FindByNameAndTagSeesActiveObjectsInCreationOrder) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = GameObject::Create("Tractor");
        o->SetTag("tractor");
        made.push_back(o);
    }
    made[1]->SetActive(false);
    auto found = GameObject::FindGameObjectsWithTag("tractor");
    EXPECT_EQ(found, (std::vector<GameObject*>{made[0], made[2], made[3]}));
    EXPECT_EQ(GameObject::Find("Tractor"), made[0]);
    made[0]->SetActive(false);
    // made[1] is already inactive, so the next match in creation order is made[2].
    EXPECT_EQ(GameObject::Find("Tractor"), made[2]);
    EXPECT_EQ(GameObject::Find("tractor"), nullptr); // names are case-sensitive
    EXPECT_EQ(GameObject::Find("never made"), nullptr);
    EXPECT_EQ(made[0]->tag(), "tractor");
    EXPECT_EQ(GameObject::Create("x")->tag(), "Untagged");
}

TEST_F(CoreFixture, ComponentLookupInChildrenIsDepthFirstSelfFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->SetParent(root);
    a1->SetParent(a);
    b->SetParent(root);
    // b gets its Marker before a1 does. Expecting ma1 first therefore shows that the tree order
    // decides, not the order in which components were added.
    auto* mb = b->AddComponent<Marker>();
    auto* ma1 = a1->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma1); // a's subtree comes before b
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{ma1, mb}));
    auto* mr = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mr);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), ma1);
    // a holds no Marker itself, so the search climbs to root.
    EXPECT_EQ(a->GetComponentInParent<Marker>(), mr);
    root->SetActive(false);
    // ma1 sits on a1 itself, but a1 is now inactive through root, and this search skips inactive
    // objects unless it is passed true.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true), ma1);
}

TEST_F(CoreFixture, ASceneBuiltAsideWakesWhenActivatedAndUnloadsWhole) {
    Scene* old = world->activeScene();
    GameObject* oldObj = GameObject::Create("old");
    Handle<GameObject> hOld(oldObj);
    Scene* next = world->CreateScene("Next", 1, false);
    // Until the target is reset to null, GameObject::Create puts its objects into this scene and
    // they stay asleep, which leaves time to set fields.
    world->SetBuildTarget(next);
    Marker* m = GameObject::Create("new")->AddComponent<Marker>();
    m->value = 3;
    world->SetBuildTarget(nullptr);
    EXPECT_EQ(m->valueAtAwake, -1);
    EXPECT_EQ(GameObject::Find("new"), nullptr); // not live yet
    world->ActivateScene(next);
    // Activating a scene does not replace the one activeScene() returns; that is this separate
    // step. It comes before the unload so that the world is not left with an active scene that is
    // gone.
    world->SetActiveScene(next);
    EXPECT_EQ(m->valueAtAwake, 3);
    world->UnloadScene(old);
    EXPECT_FALSE(hOld);
    EXPECT_EQ(world->activeScene(), next);
    EXPECT_EQ(GameObject::Find("new"), m->gameObject());
}

// An object (or component) whose destruction waits for the end of the frame goes with its scene when
// that is unloaded first; the end of the frame must not reach for it again.
TEST_F(CoreFixture, AnUnloadedScenesPendingDestructionsAreForgotten) {
    Scene* old = world->activeScene();
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* keeper = GameObject::Create("keeper");
    Destroy(doomed);
    // Only the component is pending here, its object is not, so both kinds of pending entry are
    // covered.
    Destroy(keeper->AddComponent<Marker>());
    Scene* next = world->CreateScene("Next", 1, false);
    world->ActivateScene(next);
    world->SetActiveScene(next);
    world->UnloadScene(old);
    Step(2); // under the sanitizer, a pending entry left behind reads freed memory here
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}
