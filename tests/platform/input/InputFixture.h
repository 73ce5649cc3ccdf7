#pragma once
// What every input test starts from: a world with the input system in it, frames of 1/60 s and the
// frame's touch of a finger. The shared touch state is cleared before and after each test.
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace inputtest {

class InputWorld : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }
    void Frame() { world.Tick(1.0f / 60.0f); }
    // This frame's touch of that finger, or null; a copy that the next call overwrites.
    const engine::Touch* Find(int finger) {
        for (int i = 0; i < engine::Input::touchCount(); ++i)
            if (engine::Input::GetTouch(i).fingerId == finger) return &(found_ = engine::Input::GetTouch(i));
        return nullptr;
    }

    engine::World world;
    engine::InputSystem input;

private:
    engine::Touch found_;
};

} // namespace inputtest
