#pragma once
// A tipping trailer's tipper. Standing in a sell point that buys its load (its box's middle inside the
// point's area), a press of the work button (starting or stopping the work) tips the load: the box
// tilts back about its rear edge, the load runs out over a second and a half (its mesh sinking), the
// whole load is sold at the day's price, and the box comes down again. Anywhere else the press says
// where the load is bought. Driving into a point that buys the load tells its price.
#include "game/fields/CropPrices.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {
class GameObject;
}

class ImplementController;
class SellPoint;

struct TippingSettings {
    float tipAngle = 48.0f;    // degrees the box rises at the front
    float raiseSeconds = 1.0f; // to full tilt, and down again
    float flowSeconds = 1.5f;  // the load running out, from half the raise on
    float arrivalCheckSeconds = 0.5f;
};

class TrailerTipping : public engine::Component {
public:
    // template: the box that tilts, its hinge (the rear floor edge, in the box's parent's frame), and
    // the point whose sell area counts (in the trailer's frame).
    engine::Handle<engine::GameObject> box;
    engine::Vector3 hinge{0, 0, 0};
    engine::Vector3 probe{0, 1, 0};
    TippingSettings settings;

    enum class Phase { resting, raising, lowering };

    void Awake() override;
    void Update() override;

    // What a work press does: tips at a point that buys the load (true), or tells where it is bought.
    bool Press();
    Phase phase() const { return phase_; }
    // The box's tilt now, 0 ... 1 of tipAngle.
    float tilt() const { return tilt_; }
    // The last sale: units and takings (0 before any).
    double lastSoldUnits() const { return lastSoldUnits_; }
    int64_t lastTakings() const { return lastTakings_; }

private:
    void SetTilt(float tilt);
    void Finish();

    ImplementController* ic_ = nullptr;
    engine::Vector3 restPosition_{0, 0, 0};
    engine::Quaternion restRotation_ = engine::Quaternion::identity();
    bool wasActive_ = false;
    Phase phase_ = Phase::resting;
    float tilt_ = 0.0f;
    float sinceStart_ = 0.0f;
    float sinceArrivalCheck_ = 0.0f;
    double startLoad_ = 0.0;
    SaleGood good_ = SaleGood::wheat;
    int32_t day_ = 0;
    engine::Handle<SellPoint> point_;
    SellPoint* lastArrival_ = nullptr;
    double lastSoldUnits_ = 0.0;
    int64_t lastTakings_ = 0;
};
