/*
 * Gives each test a fresh canvas and a world that moves only when the test ticks it. A finger
 * helper injects its event into the static Input state and then runs one frame, so the systems
 * have had a tick to react before the test checks anything. Input, key bindings and the overlay
 * are static and outlive a test, which is why they are cleared both before and after it.
 */
#pragma once
// A headless world with input and UI systems on a 1920 x 1080 screen (canvas scale 1), and finger helpers.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::KeyBindings::Clear();
        engine::Overlay2D::Get().SetScreenSize(1920, 1080);
        canvas = engine::UIFactory::CreateCanvas("Canvas");
        root = canvas->gameObject();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::KeyBindings::Clear();
        engine::Overlay2D::Get().Clear();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Without this the overlay would still hold the drawing of earlier ticks.
            engine::Overlay2D::Get().Clear();
            world.Tick(1.0f / 60.0f);
        }
    }
    void Down(engine::Vector2 p, int finger = 0) {
        engine::Input::InjectFingerDown(finger, p);
        Frame();
    }
    void Move(engine::Vector2 p, int finger = 0) {
        engine::Input::InjectFingerMove(finger, p);
        Frame();
    }
    void Up(int finger = 0) {
        engine::Input::InjectFingerUp(finger);
        Frame();
    }
    void Tap(engine::Vector2 p, int finger = 0) {
        Down(p, finger);
        Up(finger);
    }
    static engine::Vector2 Centre(engine::Component* c) {
        return engine::RectTransform::LayoutOf(c->gameObject()).ScreenRect().center();
    }

    engine::World world;
    engine::InputSystem input;
    engine::UISystem ui;
    // Declared after the world and the systems, so these are destroyed before what they refer to;
    // input also joins before ui.
    engine::SystemRegistration inputJoined{world, input};
    engine::SystemRegistration uiJoined{world, ui};
    engine::Canvas* canvas = nullptr;
    engine::GameObject* root = nullptr;
};

} // namespace uitest
