#pragma once
// A scene controller that only records: what the vehicle and its rear hitches told the HUD, and the
// attach offer they placed. Put it on an object named "Canvas" before the vehicle starts.
#include "game/specializations/VehicleHud.h"

#include <vector>

class FakeHud : public VehicleHud {
public:
    struct Fill {
        float volume, capacity;
    };
    std::vector<Fill> fills;
    std::vector<CropType> cropIcons;
    std::vector<bool> barShown;
    bool night = false;
    MethodDelegate offer;
    TractorController* active = nullptr;

    void FillVolumeBarShowHide(bool state) override { barShown.push_back(state); }
    void UpdateFillVolume(float fillVolume, float maxCapacity) override {
        fills.push_back({fillVolume, maxCapacity});
    }
    void UpdateCropIcon(CropType cropType) override { cropIcons.push_back(cropType); }
    bool IsNight() const override { return night; }

    const MethodDelegate& AttachDelegate() const override { return offer; }
    void SetAttachDelegate(const MethodDelegate& m) override { offer = m; }
    void DelegateCheck(const MethodDelegate& m, bool isActive) override {
        if (!isActive && offer == m) offer = nullptr;
    }

    void UpdateSeedIcon(CropType) override {}
    bool WorkButtonChecked() const override { return false; }
    void SetWorkButtonChecked(bool) override {}
    void UpdateWorkIcon() override {}
    void PlayAttachSound(engine::Vector3) override {}

    TractorController* ActiveTractor() const override { return active; }

    void Clear() {
        fills.clear();
        cropIcons.clear();
        barShown.clear();
    }
};
