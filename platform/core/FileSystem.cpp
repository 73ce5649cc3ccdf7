#include "platform/core/FileSystem.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::vector<uint8_t>> FileSystem::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool FileSystem::WriteText(const std::string& path, std::string_view text) {
    return WriteBytes(path, text.data(), text.size());
}

bool FileSystem::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteBytes(path, bytes.data(), bytes.size());
}

bool FileSystem::WriteBytes(const std::string& path, const void* data, size_t size) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A unique temporary name beside the target, so the final rename stays on one file system.
    std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Error(Str("cannot write '", path, "': cannot create a temporary file"));
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        Log::Error(Str("cannot write '", path, "'"));
    }
    return ok;
}

bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::string FileSystem::Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);
    std::string r(a);
    if (r.back() != '/') r += '/';
    r += b;
    return r;
}

// ---- paths ----

namespace {
struct Paths {
    std::string data, resources, exe;
    bool dataSet = false, resourcesSet = false;
};
Paths& P() {
    static Paths p;
    return p;
}
} // namespace

const std::string& ApplicationPaths::executableFolder() {
    Paths& p = P();
    if (p.exe.empty()) {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        p.exe = ec ? std::string(".") : exe.parent_path().string();
    }
    return p.exe;
}

const std::string& ApplicationPaths::dataFolder() {
    Paths& p = P();
    if (!p.dataSet) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) {
            p.data = FileSystem::Combine(xdg, "farm");
        } else if (home && *home) {
            p.data = FileSystem::Combine(home, ".local/share/farm");
        } else {
            p.data = "farm-data";
        }
        p.dataSet = true;
    }
    return p.data;
}

void ApplicationPaths::SetDataFolder(const std::string& path) {
    P().data = path;
    P().dataSet = true;
}

const std::string& ApplicationPaths::resourcesFolder() {
    Paths& p = P();
    if (!p.resourcesSet) {
        std::string exe = executableFolder();
        std::vector<std::string> candidates = {
            FileSystem::Combine(exe, "resources"),
            FileSystem::Combine(exe, std::string("../") + FARM_RESOURCE_INSTALL_DIR),
            FARM_SOURCE_RESOURCES,
        };
        p.resources = candidates.back();
        for (const std::string& c : candidates)
            if (FileSystem::IsDirectory(c)) {
                p.resources = c;
                break;
            }
        p.resourcesSet = true;
    }
    return p.resources;
}

void ApplicationPaths::SetResourcesFolder(const std::string& path) {
    P().resources = path;
    P().resourcesSet = true;
}

// ---- resources ----

std::optional<std::string> Resources::FindPath(std::string_view relative) {
    // Resource paths come from game data; keep them inside the resources folder.
    if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string_view::npos) return std::nullopt;
    std::string base = FileSystem::Combine(ApplicationPaths::resourcesFolder(), relative);
    if (FileSystem::Exists(base) && !FileSystem::IsDirectory(base)) return base;
    static const char* const extensions[] = {".ini", ".txt", ".png", ".json", ".wav", ".bytes", ".dat"};
    for (const char* ext : extensions) {
        std::string p = base + ext;
        if (FileSystem::Exists(p)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view relative) {
    auto p = FindPath(relative);
    if (!p) return std::nullopt;
    return FileSystem::ReadText(*p);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view relative) {
    auto p = FindPath(relative);
    if (!p) return std::nullopt;
    return FileSystem::ReadBytes(*p);
}

} // namespace engine
