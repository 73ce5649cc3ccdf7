#include "content/crops/CropMeshes.h"

#include "content/common/SharedWhileUsed.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// Collects triangles with per-vertex colour and a height coordinate in uv.y.
class PlantBuilder {
public:
    // height is the divisor for uv.y and must be above zero. Each crop passes the same value for
    // all its stages, so uv.y measures height on one fixed scale, not relative to the plant's
    // current size.
    explicit PlantBuilder(float height) : height_(height) {}

    // A flat triangle; the normal leans up so leaves catch the sky from both sides.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color ca, Color cb, Color cc) {
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        // The flip changes the stored normal alone; the winding stays as passed in.
        if (n.y < 0) n = n * -1.0f;
        // A vertical face with normal (1, 0, 0) ends up at about (0.78, 0.62, 0).
        n = (n + Vector3::up() * 0.8f).normalized();
        // Triangles share no vertices, so each keeps its own normal and looks flat.
        const uint32_t base = static_cast<uint32_t>(v_.size());
        for (auto [p, col] : {std::pair{a, ca}, std::pair{b, cb}, std::pair{c, cc}}) {
            v_.push_back(p);
            n_.push_back(n);
            uv_.push_back({0.5f, Mathf::Clamp01(p.y / height_)});
            c_.push_back(col);
        }
        t_.insert(t_.end(), {base, base + 1, base + 2});
    }
    // Corners go round the outline: a and b at the bottom, c above b and d above a.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color bottom, Color top) {
        Triangle(a, b, c, bottom, bottom, top);
        Triangle(a, c, d, bottom, top, top);
    }
    // A tapering blade from `base` leaning along `lean` (horizontal unit vector) to a tip `length` up.
    void Blade(Vector3 base, Vector3 lean, float length, float width, float bend, Color bottom, Color top) {
        // lean must not be zero or vertical, or the cross product has no direction to normalize.
        const Vector3 side = Vector3::Cross(Vector3::up(), lean).normalized() * (width * 0.5f);
        const Vector3 mid = base + Vector3::up() * (length * 0.55f) + lean * (bend * 0.35f * length);
        // length is nominal: a maize leaf with length 0.7 and bend 0.8 ends 0.56 up and 0.56 out.
        const Vector3 tip = base + Vector3::up() * (length * (1.0f - 0.25f * bend)) + lean * (bend * length);
        const Color midColor = Color::Lerp(bottom, top, 0.55f);
        Quad(base - side, base + side, mid + side * 0.7f, mid - side * 0.7f, bottom, midColor);
        Triangle(mid - side * 0.7f, mid + side * 0.7f, tip, midColor, midColor, top);
    }
    // A thin upright box from y0 to y1 (stalks, ears, cobs), `sides` faces round.
    void Spindle(Vector3 centre, float y0, float y1, float radius, Color bottom, Color top, int sides = 4,
                 float tipRadius = -1.0f) {
        if (tipRadius < 0) tipRadius = radius;
        // Faces go round the side; top and bottom stay open.
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2.0f * Mathf::PI * i / sides, a1 = 2.0f * Mathf::PI * (i + 1) / sides;
            const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
            Quad(centre + d0 * radius + Vector3{0, y0, 0}, centre + d1 * radius + Vector3{0, y0, 0},
                 centre + d1 * tipRadius + Vector3{0, y1, 0}, centre + d0 * tipRadius + Vector3{0, y1, 0},
                 bottom, top);
        }
    }
    // Moves the vertex lists out, so call it once, after the last shape has been added.
    std::shared_ptr<Mesh> Build(const std::string& name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v_));
        m->SetNormals(std::move(n_));
        m->SetUVs(0, std::move(uv_));
        m->SetColors(std::move(c_));
        m->SetTriangles(std::move(t_));
        m->RecalculateBounds();
        return m;
    }

private:
    float height_;
    std::vector<Vector3> v_, n_;
    std::vector<Vector2> uv_;
    std::vector<Color> c_;
    std::vector<uint32_t> t_;
};

// A repeatable scatter inside the cell, so every plant of a stage is the same mesh.
struct Scatter {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// 0 degrees points along +X and 90 along +Z. The vector is horizontal and of unit length, as Blade
// requires of its lean.
Vector3 Heading(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), 0, std::sin(r)};
}

// Four looks a player tells apart from the seat, through the cab's glass: young (a low tuft of fresh,
// light green over the soil), tall green (a deep green stand, then green ears), golden when ripe, and
// short pale stubble. The ripening stages between tall green and golden turn yellow-green.
const Color kYoungBase{0.32f, 0.55f, 0.18f, 1};
const Color kYoungGreen{0.5f, 0.8f, 0.28f, 1};
const Color kDeepBase{0.16f, 0.36f, 0.1f, 1};
const Color kLeafGreen{0.24f, 0.5f, 0.14f, 1};
const Color kYellowGreen{0.62f, 0.66f, 0.24f, 1};
const Color kGolden{0.97f, 0.77f, 0.3f, 1};
const Color kPaleGold{0.98f, 0.88f, 0.55f, 1};
const Color kStubble{0.93f, 0.85f, 0.6f, 1};

// The crop shader darkens a plant towards its foot by uv.y, the height up the plant over the builder's
// measure. A low plant is measured against its own height: against the grown stand, all of it would
// be drawn in the stand's shade (stubble a dark bristle instead of pale straw, young maize a dark
// tuft). uv.y also sways the tips by up to 4 cm, so stubble is measured a little above its own height.
constexpr float kStubbleMeasure = 0.3f;
const Color kStubbleBase{0.76f, 0.67f, 0.45f, 1};

// Wheat and barley: a tuft of stems covering the half-metre cell; from stage 3 each stem carries an
// ear. Barley is paler and its ears nod with long awns.
std::shared_ptr<Mesh> GrainMesh(bool barley, CropStageLook stage) {
    const float height = 0.95f;
    Scatter s{barley ? 71u : 13u};
    const int stems = 7;
    if (stage == CropStageLook::Cut) {
        // Stalks cut a hand high, and straw the header dropped lying flat between them.
        PlantBuilder b(kStubbleMeasure);
        for (int i = 0; i < 14; ++i) {
            const Vector3 base{s.Range(-0.22f, 0.22f), 0, s.Range(-0.22f, 0.22f)};
            b.Spindle(base, 0.0f, s.Range(0.1f, 0.17f), 0.016f, kStubbleBase, kStubble, 3);
        }
        for (int i = 0; i < 3; ++i) {
            const Vector3 base{s.Range(-0.18f, 0.18f), 0.02f, s.Range(-0.18f, 0.18f)};
            const Vector3 along = Heading(s.Range(0, 360)) * 0.12f;
            const Vector3 side = Vector3::Cross(Vector3::up(), along).normalized() * 0.02f;
            b.Quad(base - along - side, base + along - side, base + along + side, base - along + side,
                   kStubble, kStubble);
        }
        return b.Build(barley ? "BarleyCut" : "WheatCut");
    }
    // The young tuft's blades reach about half a metre: measured against itself.
    PlantBuilder b(stage == CropStageLook::Young ? 0.55f : height);
    Color bottom = kYoungBase, top = kYoungGreen, ear = kYellowGreen;
    switch (stage) {
    case CropStageLook::Young:
        break;
    case CropStageLook::Growing:
    case CropStageLook::Eared:
        bottom = kDeepBase;
        top = kLeafGreen;
        ear = Color{0.3f, 0.54f, 0.17f, 1};
        break;
    case CropStageLook::Ripening:
        bottom = Color{0.4f, 0.46f, 0.18f, 1};
        top = kYellowGreen;
        ear = Color{0.74f, 0.7f, 0.3f, 1};
        break;
    default:
        bottom = Color{0.74f, 0.58f, 0.26f, 1};
        top = kGolden;
        ear = barley ? kPaleGold : Color{1.0f, 0.8f, 0.32f, 1};
        break;
    }
    for (int i = 0; i < stems; ++i) {
        const Vector3 base{s.Range(-0.2f, 0.2f), 0, s.Range(-0.2f, 0.2f)};
        const Vector3 lean = Heading(s.Range(0, 360));
        if (stage == CropStageLook::Young) {
            // Leaves only, low and arching out from the base, the soil showing between the tufts.
            for (int k = 0; k < 2; ++k)
                b.Blade(base, Heading(s.Range(0, 360)), s.Range(0.35f, 0.5f), 0.05f, 0.55f, bottom, top);
            continue;
        }
        if (stage == CropStageLook::Growing) {
            // Leaves only still, but a knee-high stand of them, upright and closing over the soil.
            for (int k = 0; k < 3; ++k)
                b.Blade(base, Heading(s.Range(0, 360)), s.Range(0.55f, 0.72f), 0.055f, 0.35f, bottom, top);
            continue;
        }
        const float stemHeight = s.Range(0.72f, 0.92f);
        const Vector3 top3 = base + lean * 0.04f + Vector3{0, stemHeight, 0};
        // The stem: one thin blade standing nearly straight, and one leaf lower down.
        b.Blade(base, lean, stemHeight, 0.035f, 0.05f, bottom, top);
        b.Blade(base, Heading(s.Range(0, 360)), stemHeight * 0.6f, 0.045f, 0.5f, bottom, top);
        // The ear: two crossed quads, nodding for barley, with awns beyond it.
        const float earLength = barley ? 0.09f : 0.11f;
        const Vector3 nod = barley ? lean * 0.05f + Vector3{0, -0.02f, 0} : Vector3{0, 0, 0};
        const Vector3 e0 = top3 - Vector3{0, earLength * 0.2f, 0}, e1 = top3 + Vector3{0, earLength, 0} + nod;
        for (const Vector3& w : {Vector3{0.022f, 0, 0}, Vector3{0, 0, 0.022f}})
            b.Quad(e0 - w, e0 + w, e1 + w * 0.6f, e1 - w * 0.6f, ear, ear);
        if (barley)
            b.Triangle(e1 - Vector3{0.01f, 0, 0}, e1 + Vector3{0.01f, 0, 0},
                       e1 + lean * 0.06f + Vector3{0, 0.06f, 0}, ear, ear, kPaleGold);
    }
    const char* names[] = {"", "Young", "Growing", "Eared", "Ripening", "Ripe"};
    return b.Build(std::string(barley ? "Barley" : "Wheat") + names[static_cast<int>(stage)]);
}

// Maize: one plant on its 0.75 m lattice, a stalk with long arching leaves; cobs from stage 3, a
// tassel on top; ripe maize is dry and straw-brown.
std::shared_ptr<Mesh> MaizeMesh(CropStageLook stage) {
    const float height = 2.3f;
    Scatter s{29u};
    if (stage == CropStageLook::Cut) {
        PlantBuilder b(kStubbleMeasure);
        b.Spindle({0, 0, 0}, 0.0f, 0.22f, 0.03f, kStubbleBase, kStubble, 5, 0.025f);
        for (int k = 0; k < 3; ++k)
            b.Blade({s.Range(-0.1f, 0.1f), 0, s.Range(-0.1f, 0.1f)}, Heading(s.Range(0, 360)), 0.25f, 0.06f,
                    0.9f, kStubbleBase, kStubble);
        return b.Build("MaizeCut");
    }
    const float stalkHeight = stage == CropStageLook::Young     ? 0.5f
                              : stage == CropStageLook::Growing ? 1.3f
                                                                : 2.1f;
    PlantBuilder b(std::min(height, stalkHeight + 0.2f));
    Color stalk = kDeepBase, leaf = kLeafGreen, cob = Color{0.42f, 0.6f, 0.24f, 1};
    if (stage == CropStageLook::Young) {
        stalk = kYoungBase;
        leaf = kYoungGreen;
    }
    if (stage == CropStageLook::Ripening) {
        leaf = Color{0.45f, 0.56f, 0.2f, 1};
        cob = Color{0.8f, 0.75f, 0.4f, 1};
    }
    if (stage == CropStageLook::Ripe) {
        stalk = Color{0.8f, 0.67f, 0.36f, 1};
        leaf = Color{0.94f, 0.8f, 0.42f, 1};
        cob = Color{0.98f, 0.8f, 0.3f, 1};
    }
    b.Spindle({0, 0, 0}, 0.0f, stalkHeight, 0.028f, stalk, stalk, 5, 0.016f);
    const int leaves = stage == CropStageLook::Young ? 4 : 8;
    for (int k = 0; k < leaves; ++k) {
        const float y = stalkHeight * (0.1f + 0.8f * k / leaves);
        const float length = stage == CropStageLook::Young ? 0.45f : s.Range(0.6f, 0.85f);
        b.Blade({0, y, 0}, Heading(k * 137.5f), length, 0.09f, 0.8f, stalk, leaf);
    }
    if (stage >= CropStageLook::Eared) {
        for (int k = 0; k < 2; ++k) {
            const Vector3 dir = Heading(40.0f + k * 180.0f);
            const float y = stalkHeight * (0.45f + 0.12f * k);
            b.Spindle(dir * 0.06f, y, y + 0.22f, 0.035f, cob, cob, 5, 0.02f);
            b.Blade(dir * 0.05f + Vector3{0, y, 0}, dir, 0.25f, 0.08f, 0.3f, leaf, leaf); // the husk
        }
        // The tassel.
        for (int k = 0; k < 4; ++k)
            b.Blade({0, stalkHeight, 0}, Heading(k * 90.0f + 20.0f), 0.25f, 0.02f, 0.6f, leaf,
                    stage == CropStageLook::Eared ? kYellowGreen : kPaleGold);
    }
    const char* names[] = {"", "Young", "Growing", "Eared", "Ripening", "Ripe"};
    return b.Build(std::string("Maize") + names[static_cast<int>(stage)]);
}

// Sugar beet: a rosette of broad leaves growing with the stages; ripe beets show their pale tops, and
// cut beet leaves the tops alone.
std::shared_ptr<Mesh> BeetMesh(CropStageLook stage) {
    const float height = 0.55f;
    Scatter s{47u};
    const Color root{0.88f, 0.84f, 0.7f, 1};
    if (stage == CropStageLook::Cut) {
        PlantBuilder b(0.06f); // too low to sway
        b.Spindle({0, 0, 0}, 0.0f, 0.06f, 0.06f, root, root, 6, 0.04f);
        return b.Build("SugarBeetCut");
    }
    PlantBuilder b(height);
    const int leaves = stage == CropStageLook::Young ? 4 : 9;
    const float length = stage == CropStageLook::Young     ? 0.16f
                         : stage == CropStageLook::Growing ? 0.3f
                                                           : 0.45f;
    Color leaf{0.2f, 0.5f, 0.15f, 1};
    if (stage == CropStageLook::Ripe) leaf = Color{0.24f, 0.44f, 0.14f, 1};
    const Color stem{0.5f, 0.66f, 0.34f, 1};
    for (int k = 0; k < leaves; ++k) {
        const Vector3 dir = Heading(k * 360.0f / leaves + s.Range(-15, 15));
        const float l = length * s.Range(0.8f, 1.0f);
        // A broad oval leaf on a short stalk: the stalk blade, then a wide diamond.
        b.Blade({0, 0, 0}, dir, l * 0.4f, 0.03f, 0.6f, stem, stem);
        const Vector3 side = Vector3::Cross(Vector3::up(), dir) * (l * 0.28f);
        const Vector3 p0 = dir * (l * 0.25f) + Vector3{0, l * 0.3f, 0};
        const Vector3 p1 = dir * (l * 0.6f) + Vector3{0, l * 0.62f, 0};
        const Vector3 p2 = dir * (l * 0.95f) + Vector3{0, l * 0.55f, 0};
        b.Triangle(p0, p1 + side, p1 - side, stem, leaf, leaf);
        b.Triangle(p1 - side, p1 + side, p2, leaf, leaf, leaf);
    }
    if (stage >= CropStageLook::Ripening) b.Spindle({0, 0, 0}, -0.02f, 0.07f, 0.07f, root, root, 6, 0.05f);
    const char* names[] = {"", "Young", "Growing", "Eared", "Ripening", "Ripe"};
    return b.Build(std::string("SugarBeet") + names[static_cast<int>(stage)]);
}

} // namespace

std::shared_ptr<Mesh> CropStageMesh(CropType kind, CropStageLook stage) {
    // Ten keys per kind, so stage numbers must stay below 10: kind 1 with stage 10 would give 20,
    // the key of kind 2 with stage 0.
    const int key = static_cast<int>(kind) * 10 + static_cast<int>(stage);
    return SharedWhileUsed(key, [&] {
        switch (kind) {
        case CropType::barley:
            return GrainMesh(true, stage);
        case CropType::maize:
            return MaizeMesh(stage);
        case CropType::sugarBeet:
            return BeetMesh(stage);
        // Other kinds get the wheat shape, each under its own key.
        default:
            return GrainMesh(false, stage);
        }
    });
}

std::shared_ptr<Mesh> SwathMesh() {
    return SharedWhileUsed(0, [] {
        // A windrow: a low rounded ridge, half an ellipse across (0.8 m wide), tapering at both ends.
        auto m = std::make_shared<Mesh>("Swath");
        std::vector<Vector3> v, n;
        std::vector<Vector2> uv;
        std::vector<uint32_t> t;
        const int across = 8, along = 6;
        for (int j = 0; j <= along; ++j) {
            const float z = -0.55f + 1.1f * j / along;
            // The fourth power keeps the ridge full along the middle and drops it near the ends: 1
            // at z = 0, 0.96 halfway out, 0.3 at the tips.
            const float taper = 1.0f - std::pow(std::fabs(z) / 0.55f, 4.0f) * 0.7f;
            for (int i = 0; i <= across; ++i) {
                const float a = Mathf::PI * i / across;
                const float x = -std::cos(a) * 0.42f * taper, y = std::sin(a) * 0.25f * taper;
                v.push_back({x, y, z});
                // An ellipse's normal divides by the radii where its points multiply. The taper
                // along z is left out, so the normals have no z part.
                n.push_back(Vector3{-std::cos(a) / 0.42f, std::sin(a) / 0.25f, 0}.normalized());
                uv.push_back({static_cast<float>(i) / across, static_cast<float>(j) / along});
            }
        }
        for (int j = 0; j < along; ++j)
            for (int i = 0; i < across; ++i) {
                // A row holds across + 1 = 9 vertices, so the first cell uses 0, 1, 9 and 10. Both
                // triangles wind so that their cross product points outward.
                const uint32_t a = j * (across + 1) + i, b = a + 1, c = a + across + 1, d = c + 1;
                t.insert(t.end(), {a, c, b, b, c, d});
            }
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(0, std::move(uv));
        m->SetTriangles(std::move(t));
        m->RecalculateBounds();
        return m;
    });
}

} // namespace farming
