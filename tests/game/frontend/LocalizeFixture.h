#pragma once
// Puts the string-table holder, the resources folder, the language override and the toast list back the
// way a fresh process has them, and captures error lines of the log.
#include "game/frontend/LocalizeText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

class LocalizeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizeText::ResetForTesting();
        savedResources_ = engine::ApplicationPaths::resourcesFolder();
        listener_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::ApplicationPaths::SetResourcesFolder(savedResources_);
        engine::Device::SetLanguageOverride("");
        LocalizeText::ResetForTesting();
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }

    // A private resources folder holding the given tables (name without ".ini" -> text).
    void UseResources(const std::vector<std::pair<std::string, std::string>>& tables) {
        if (tempDir_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "farm-game-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            tempDir_ = pattern;
        }
        for (const auto& [name, text] : tables)
            ASSERT_TRUE(engine::FileSystem::WriteText(tempDir_ + "/stringtable/" + name + ".ini", text));
        engine::ApplicationPaths::SetResourcesFolder(tempDir_);
    }

    std::vector<std::string> errors;

private:
    std::string savedResources_;
    std::string tempDir_;
    int listener_ = -1;
};
