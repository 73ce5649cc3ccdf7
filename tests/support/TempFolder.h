#pragma once
// A fresh folder of the running test's own under the system's temporary folder, removed at the end: the
// test's name and the process id keep tests that run side by side (ctest -j) out of each other's files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace farmtest {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "farm-e2e") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = prefix + "-";
        if (info) leaf += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        leaf += std::to_string(::getpid());
        // Parameterised tests are named "Prefix/Suite" and "Case/3": the slashes would nest folders
        // that the removal at the end leaves behind.
        for (char& c : leaf)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name) << text;
        return (path_ / name).string();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace farmtest
