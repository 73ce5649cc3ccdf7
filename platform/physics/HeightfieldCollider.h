#pragma once
// The terrain's collider: a grid of heights.
//
//   SetHeights(samplesX, samplesZ, heights, size)
//
// heights holds samplesX x samplesZ values in metres, row-major with one row per z sample
// (heights[z * samplesX + x]). The field spans local x 0 ... size.x and z 0 ... size.z with its corner
// at the object's position; size.y is not used (heights are already in metres). Sample (x, z) sits at
// local (x * size.x / (samplesX - 1), height, z * size.z / (samplesZ - 1)). Each grid cell is split into
// two triangles along the diagonal from (x, z) to (x + 1, z + 1).
//
//   SetHeightsRegion(x, z, w, h, block)
//
// rewrites a block of samples in place: Bullet's shape reads the height array where it is, so only the
// touched part of its ray accelerator is refreshed and the body stays as it is. Only a height outside
// the shape's height range rebuilds the shape (with the range widened); SetHeightRange reserves a range
// up front (a terrain reserves 0 ... its height scale, so no edit ever does).
#include "platform/physics/Collider.h"

#include <vector>

namespace engine {

class HeightfieldCollider : public Collider {
public:
    // samplesX and samplesZ must be at least 2 and heights must hold samplesX * samplesZ values;
    // otherwise the call logs an error and leaves the collider as it was.
    void SetHeights(int samplesX, int samplesZ, std::vector<float> heightsMetres, Vector3 size);
    // Writes samples [x, x + w) x [z, z + h) from block (row-major, w per row, metres); parts off the
    // field are dropped. Before any SetHeights, or with too few values, logs an error and does nothing.
    void SetHeightsRegion(int x, int z, int w, int h, const std::vector<float>& blockMetres);
    // Widens the shape's height range to hold [minMetres, maxMetres] as well as every height.
    void SetHeightRange(float minMetres, float maxMetres);
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }
    // Shapes built so far (a region edit within the range builds none).
    int shapeBuilds() const { return shapeBuilds_; }
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    Vector3 size() const { return size_; }
    const std::vector<float>& heights() const { return heights_; }
    // Height of the triangulated surface at a local (x, z), metres; clamped to the field's edges.
    float HeightAt(float localX, float localZ) const;

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    Vector3 ShapeCenter() const override;
    float Volume(Vector3 scale) const override {
        (void)scale;
        return 0.0f;
    }
    bool IsConcave() const override { return true; }

private:
    int samplesX_ = 0;
    int samplesZ_ = 0;
    Vector3 size_{0, 0, 0};
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    float reservedMin_ = 0.0f, reservedMax_ = 0.0f;
    bool haveReserved_ = false;
    int shapeBuilds_ = 0;
    std::vector<float> heights_;
    void FitRange();
};

} // namespace engine
