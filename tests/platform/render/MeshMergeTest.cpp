// Merging a hierarchy's static parts at load: what merges, what a node's handle, its state or its
// components keep apart, and that the merged renderers draw the same triangles in the same places.
#include "platform/render/MeshMerge.h"

#include "platform/core/GameObject.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A component that is neither a renderer nor inert: it makes its object move on its own.
class Spinner : public Component {};

// Each test hangs parts under root, runs one of the merge functions over it and looks at which
// renderers are left. Parts use the same box mesh unless a test passes another, so what keeps a
// part separate is its node, its handle, its components or its material.
struct MergeFixture : RenderFixture {
    std::shared_ptr<Material> paint = Colour("Paint", {0.8f, 0.1f, 0.1f, 1}, 0.5f);
    std::shared_ptr<Mesh> box = Meshes::Box({1, 1, 1}); // shared, as content shares its part meshes
    GameObject* root = nullptr;

    static std::shared_ptr<Material> Colour(const char* name, Color c, float gloss) {
        auto m = Material::Create("Standard");
        m->name = name;
        m->SetColor(c);
        m->SetFloat("_Glossiness", gloss);
        return m;
    }
    // The texture is what matters here: a textured surface can't be reduced to one colour per
    // vertex, so parts with this material can only merge with parts that use the same one.
    static std::shared_ptr<Material> Textured() {
        auto m = Material::Create("Standard");
        m->name = "Decal";
        m->SetTexture("_MainTex", std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA8, false));
        return m;
    }
    // The position is local to the parent, so a part under a node at {0, 2, 0} placed at {0, 0, 1}
    // lies at {0, 2, 1} below root. A null mesh stands for the shared box; passing a mesh gives
    // the part one of its own.
    GameObject* Part(GameObject* parent, Vector3 at, std::shared_ptr<Material> m,
                     std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* o = GameObject::Create("part");
        o->SetParent(parent, false);
        o->SetLocalPosition(at);
        o->AddComponent<MeshFilter>()->SetMesh(mesh ? std::move(mesh) : box);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return o;
    }
    GameObject* Node(GameObject* parent, Vector3 at) {
        GameObject* o = GameObject::Create("node");
        o->SetParent(parent, false);
        o->SetLocalPosition(at);
        return o;
    }
    void SetUp() override {
        RenderFixture::SetUp();
        root = GameObject::Create("machine");
        // World-space expectations have to add this offset: a part at local z = 1 has its far face
        // at 10 + 1 + 0.5 = 11.5.
        root->SetPosition({0, 0, 10});
    }
    // Enabled renderers under o, shadow-only ones aside.
    static std::vector<MeshRenderer*> Drawn(GameObject* o) {
        std::vector<MeshRenderer*> out;
        // Passing true takes in inactive objects as well, so a hidden subtree still counts as
        // drawn here.
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true))
            if (r->enabled() && !r->shadowsOnly) out.push_back(r);
        return out;
    }
    // Sums the index lists of all submeshes. Take the count before merging, since merging removes
    // renderers and the pointers in an older list would no longer be valid.
    static int64_t Triangles(const std::vector<MeshRenderer*>& rs) {
        int64_t n = 0;
        for (MeshRenderer* r : rs)
            n += r->GetComponent<MeshFilter>()->mesh->indexCount() / 3;
        return n;
    }
};

TEST_F(MergeFixture, StaticPartsMergeByMaterialAndPlainColoursIntoOneMeshKeepingTheirPlaceAndColour) {
    auto dark = Colour("Dark", {0.1f, 0.1f, 0.1f, 1}, 0.3f);
    auto chrome = Colour("Chrome", {0.7f, 0.7f, 0.7f, 1}, 0.9f);
    auto decal = Textured();
    Part(root, {-1, 0, 0}, dark);
    Part(root, {1, 0, 0}, chrome);
    GameObject* bracket = Node(root, {0, 2, 0}); // a plain node: its parts are static too
    Part(bracket, {0, 0, 1}, dark);
    Part(root, {0, 0, -2}, decal);
    Part(root, {0, 1, -2}, decal);
    const int64_t trianglesBefore = Triangles(Drawn(root));

    // The result counts the parts that were merged, three plain and two textured, and not the two
    // renderers they became.
    EXPECT_EQ(MergeStaticRenderers(root), 5);
    const std::vector<MeshRenderer*> drawn = Drawn(root);
    ASSERT_EQ(drawn.size(), 2u) << "one for the plain colours, one for the textured material";
    EXPECT_EQ(Triangles(drawn), trianglesBefore);
    // The order of the merged renderers is not fixed, so they are told apart by shader: the
    // textured one keeps "Standard", while the plain one needs a shader that reads colour and
    // gloss from the vertices.
    const MeshRenderer* plain =
        drawn[0]->sharedMaterial()->shader()->name() == "Standard" ? drawn[1] : drawn[0];
    const MeshRenderer* textured = plain == drawn[0] ? drawn[1] : drawn[0];
    EXPECT_EQ(textured->sharedMaterial(), decal.get());
    // Each vertex carries its part's colour and gloss; the merged box spans every part where it was.
    const Mesh& mesh = *plain->GetComponent<MeshFilter>()->mesh;
    // Both arrays must be as long as the vertex list before the loop below may index them by
    // vertex.
    ASSERT_EQ(mesh.colors().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.uv2().size(), mesh.vertices().size());
    int darkVertices = 0, chromeVertices = 0;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        // Exact float comparison is intended: colour and gloss are to be carried over unchanged,
        // the gloss in the x of the second uv set.
        if (mesh.colors()[i] == Color(0.1f, 0.1f, 0.1f, 1) && mesh.uv2()[i].x == 0.3f) ++darkVertices;
        if (mesh.colors()[i] == Color(0.7f, 0.7f, 0.7f, 1) && mesh.uv2()[i].x == 0.9f) ++chromeVertices;
    }
    // A box has 24 vertices, four for each of its six faces, and two dark boxes went in, one of
    // them under the bracket.
    EXPECT_EQ(darkVertices, 2 * 24);
    EXPECT_EQ(chromeVertices, 24);
    const Bounds b = plain->worldBounds();
    // Half a box is added to the outermost part on each axis: -1 - 0.5 in x, and for the bracket's
    // part 2 + 0.5 in y and 10 + 1 + 0.5 in z.
    EXPECT_NEAR(b.min().x, -1.5f, 1e-4f);
    EXPECT_NEAR(b.max().y, 2.5f, 1e-4f);
    EXPECT_NEAR(b.max().z, 11.5f, 1e-4f);
    // The parts' objects stay (names and colliders go on working); only their renderers went.
    EXPECT_EQ(bracket->FirstChildObject()->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(MergeFixture, WhatTheGameCanMoveHideOrRecolourKeepsItsOwnRenderer) {
    GameObject* arm = Node(root, {0, 1, -2});
    Handle<GameObject> armHandle(arm); // moved by the game: its parts merge under it
    Part(arm, {0, 0, 0}, paint);
    Part(arm, {0, 0, -1}, paint);
    // The wheel and the lamp each get their own box mesh. With the shared mesh and the same paint
    // they could go out in one instanced draw, and the draw count at the end would no longer show
    // them separately.
    GameObject* wheel = Part(root, {1, 0, 1}, paint, Meshes::Box({1, 1, 1}));
    Handle<Transform> wheelHandle(wheel->transform()); // a held part is left alone
    GameObject* lamp = Part(root, {1, 1, 1}, paint, Meshes::Box({1, 1, 1}));
    Handle<MeshRenderer> lampHandle(lamp->GetComponent<MeshRenderer>()); // its glow is set
    GameObject* variant = Node(root, {0, 0, 0});
    variant->SetActive(false); // shown by a variant: merges only within itself
    Part(variant, {0, 3, 0}, paint);
    Part(variant, {0, 4, 0}, paint);
    // No handle is kept to the fan; the Spinner component alone must be enough to stop its parts
    // from merging into root.
    GameObject* fan = Node(root, {0, 2, 2});
    fan->AddComponent<Spinner>();
    Part(fan, {0, 0, 0}, paint);
    Part(fan, {1, 0, 0}, paint);
    Part(root, {-1, 0, 0}, paint);
    Part(root, {-2, 0, 0}, paint);

    MergeStaticRenderers(root);
    EXPECT_NE(wheel->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(lamp->GetComponent<MeshRenderer>(), nullptr);
    // One merged renderer under each node that changes on its own, and it rides with that node.
    auto mergedUnder = [](GameObject* node) {
        // Looks at direct children only, so what merged under the arm is not counted for root as
        // well. Parts that lost their renderer are still children, but add nothing.
        int n = 0;
        for (GameObject* c = node->FirstChildObject(); c; c = c->NextSiblingObject())
            if (c->GetComponent<MeshRenderer>()) ++n;
        return n;
    };
    EXPECT_EQ(mergedUnder(arm), 1);
    EXPECT_EQ(mergedUnder(variant), 1);
    EXPECT_EQ(mergedUnder(fan), 1);
    EXPECT_EQ(mergedUnder(root), 3) << "the wheel, the lamp and the two plain parts merged";
    MeshRenderer* armParts = nullptr;
    for (GameObject* c = arm->FirstChildObject(); c; c = c->NextSiblingObject())
        if (auto* r = c->GetComponent<MeshRenderer>()) armParts = r;
    ASSERT_NE(armParts, nullptr);
    EXPECT_NEAR(armParts->worldBounds().center.y, 1, 1e-3f);
    // The two parts lie at local z = 0 and -1, so their merged centre is 0.5 from the arm's pivot.
    // A quarter turn about x moves that offset from z to y; the absolute value below leaves the
    // direction of the turn open.
    arm->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(std::fabs(armParts->worldBounds().center.y - 1), 0.5f, 1e-3f)
        << "the arm's parts turned with it";
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 5)
        << "arm, fan, wheel, lamp, the root's merged parts; the variant hidden";
}

// Unlike the lamp's handle in the test above, the handles in the list don't keep their renderers
// apart, because the function rewrites the list itself. Five entries become three: one merged
// renderer for the body, then the door's and the held part's.
TEST_F(MergeFixture, AListTheGameChangesTogetherMergesIntoOneRendererItThenNames) {
    std::vector<Handle<MeshRenderer>> painted;
    for (float x : {-1.0f, 0.0f, 1.0f})
        painted.emplace_back(Part(root, {x, 0, 0}, paint)->GetComponent<MeshRenderer>());
    GameObject* door = Node(root, {0, 0, 2});
    // This handle makes the door a node that can move, so its part must not join the body's mesh
    // even though it has the same paint and is in the same list.
    Handle<GameObject> doorHandle(door);
    painted.emplace_back(Part(door, {0, 0, 0}, paint)->GetComponent<MeshRenderer>());
    GameObject* held = Part(root, {0, 3, 0}, paint);
    Handle<GameObject> heldHandle(held); // moved on its own: it stays as it is
    painted.emplace_back(held->GetComponent<MeshRenderer>());

    MergeRendererList(painted, root);
    ASSERT_EQ(painted.size(), 3u) << "the three on the body as one, the door's and the held part's";
    for (const auto& h : painted)
        ASSERT_TRUE(h);
    // A box is 12 triangles, so 36 indices, and three boxes were merged.
    EXPECT_EQ(painted[0]->GetComponent<MeshFilter>()->mesh->indexCount(), 3 * 36);
    // The door's only part has nothing to merge with, so its entry still names the original
    // object.
    EXPECT_EQ(painted[1]->gameObject(), door->FirstChildObject());
    EXPECT_EQ(painted[2]->gameObject(), held);
    // A colour set through the list reaches every part it merged.
    painted[0]->material()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(paint->color(), Color(0.8f, 0.1f, 0.1f, 1)) << "the template's material is not touched";
}

TEST_F(MergeFixture, EveryCasterUnderANodeCastsAsOneShadowMeshWhateverItsMaterial) {
    auto dark = Colour("Dark", {0.1f, 0.1f, 0.1f, 1}, 0.3f);
    auto glass = Colour("Glass", {1, 1, 1, 0.3f}, 0.9f);
    glass->renderQueue = 3000;
    // These handles point at the renderers themselves and must stay valid: merging casters only
    // switches off their shadows and leaves the visible renderers in place.
    std::vector<Handle<MeshRenderer>> held;
    held.emplace_back(Part(root, {-1, 0, 0}, paint)->GetComponent<MeshRenderer>());
    held.emplace_back(Part(root, {1, 0, 0}, dark)->GetComponent<MeshRenderer>());
    Part(root, {0, 0, 1}, glass); // blended: casts nothing before or after
    GameObject* small = Part(root, {0, 1, 0}, Colour("Needle", {1, 0.4f, 0, 1}, 0.3f));
    small->GetComponent<MeshRenderer>()->castShadows = false;

    // Two casters went in and the result is 1, so this does not count parts as
    // MergeStaticRenderers does.
    EXPECT_EQ(MergeShadowCasters(root), 1);
    // If the originals went on casting, each would be drawn into the shadow map a second time
    // beside the merged mesh.
    for (const auto& h : held)
        EXPECT_FALSE(h->castShadows);
    MeshRenderer* caster = nullptr;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
        if (r->shadowsOnly) caster = r;
    ASSERT_NE(caster, nullptr);
    // Only the paint and dark boxes are in it; the glass and the needle, which cast nothing, must
    // not gain a shadow by merging.
    EXPECT_EQ(caster->GetComponent<MeshFilter>()->mesh->indexCount(), 2 * 36);

    GameObject* sun = GameObject::Create("sun");
    sun->SetRotation(Quaternion::Euler(50, 0, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    Step();
    EXPECT_EQ(rs->stats().shadowDrawCalls, 1);
    // The draw count includes the shadow pass, so that is subtracted. The four left are paint,
    // dark, glass and needle, which share a mesh but not a material.
    EXPECT_EQ(rs->stats().drawCalls - rs->stats().shadowDrawCalls, 4) << "the shadow mesh is never seen";
}

TEST_F(MergeFixture, LikePartsUnderDifferentNodesShareOneMergedMesh) {
    std::vector<GameObject*> legs;
    std::vector<Handle<GameObject>> held;
    for (float x : {-2.0f, 2.0f}) {
        GameObject* leg = Node(root, {x, 0, 0});
        // The handle keeps each leg a node of its own; without it the parts of both legs would
        // merge together under root.
        held.emplace_back(leg);
        Part(leg, {0, 0, 0}, paint);
        Part(leg, {0, -1, 0}, paint);
        legs.push_back(leg);
    }
    GameObject* other = Node(root, {0, 0, 3});
    held.emplace_back(other);
    Part(other, {0, 0, 0}, paint);
    Part(other, {0, -2, 0}, paint); // not like the legs

    MergeStaticRenderers(root);
    auto meshUnder = [](GameObject* node) -> const Mesh* {
        // Both components are checked because a part whose renderer was merged away may still have
        // its filter, and that would give the unmerged box.
        for (GameObject* c = node->FirstChildObject(); c; c = c->NextSiblingObject())
            if (auto* f = c->GetComponent<MeshFilter>(); f && c->GetComponent<MeshRenderer>())
                return f->mesh.get();
        return nullptr;
    };
    ASSERT_NE(meshUnder(legs[0]), nullptr);
    // Vertices are merged in the node's own space, so the legs' different x positions don't matter
    // and equal parts at equal local places give one mesh.
    EXPECT_EQ(meshUnder(legs[0]), meshUnder(legs[1]));
    EXPECT_NE(meshUnder(legs[0]), meshUnder(other));
    Step();
    EXPECT_EQ(rs->stats().drawCalls, 2) << "both legs in one instanced draw, the other part on its own";
    // Only the two legs count as instances; the single draw of the other node adds none.
    EXPECT_EQ(rs->stats().instances, 2);
}

} // namespace
