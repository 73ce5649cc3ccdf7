/*
 * Reads whole files under a size cap, replaces files by way of a temporary name, and works out
 * where the game's data and resources live. Both typed readers go through Read into ReadWhole, and
 * both typed writers end in the raw WriteBytes. TemporaryNameFor and IsTemporaryName must agree on
 * one name format, since the clean-up of leftovers deletes by it. Resource loads first resolve a
 * relative path under the resources folder, then use the same readers. The folder paths and the
 * list of kept-aside files are process-wide statics with no lock, so calls that touch them must
 * not overlap.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// A unit is used only when it divides evenly, so the limit is never rounded: 2048 gives "2 KB",
// 1536 stays "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

const char* NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

bool Refuse(ReadError& error, ReadError::Kind kind, const std::string& path, const std::string& why) {
    error.kind = kind;
    error.message = "cannot read '" + path + "': " + why;
    return false;
}

bool RefuseErrno(ReadError& error, const std::string& path, int err) {
    if (err == ENOENT || err == ENOTDIR) return Refuse(error, ReadError::Kind::Missing, path, "no such file");
    if (err == ENXIO) return Refuse(error, ReadError::Kind::NotAFile, path, "it is a socket, not a file");
    return Refuse(error, ReadError::Kind::Unreadable, path, std::strerror(err));
}

// Reads a regular file of at most maxBytes into out (std::string or std::vector<uint8_t>). The type is
// checked before opening, so a pipe or a device is never opened at all, and again on the open file in
// case the path was swapped in between; the open does not block either way.
template <class Buffer>
bool ReadWhole(const std::string& path, size_t maxBytes, Buffer& out, ReadError& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return RefuseErrno(error, path, errno);
    if (!S_ISREG(st.st_mode))
        return Refuse(error, ReadError::Kind::NotAFile, path, NotAFileReason(st.st_mode));
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return RefuseErrno(error, path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return RefuseErrno(error, path, errno);
    if (!S_ISREG(st.st_mode))
        return Refuse(error, ReadError::Kind::NotAFile, path, NotAFileReason(st.st_mode));
    // Worded only on refusal: a read that succeeds builds no message.
    auto tooLarge = [maxBytes] {
        return "it is larger than " + SizeText(maxBytes) + ", the most this file may hold";
    };
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return Refuse(error, ReadError::Kind::TooLarge, path, tooLarge());

    // The size on record may be stale (a growing file, a /proc file that says 0): read to the end, but
    // never past the limit.
    size_t capacity = std::min(maxBytes + 1, std::max<size_t>(static_cast<size_t>(st.st_size) + 1, 4096));
    size_t used = 0;
    out.resize(capacity);
    for (;;) {
        if (used == capacity) {
            // A full buffer of maxBytes + 1 already proves the file too large, so reading stops
            // here. With a limit of 10000 the buffer grows 4096, 8192, 10001.
            if (capacity > maxBytes) break;
            capacity = std::min(maxBytes + 1, capacity * 2);
            out.resize(capacity);
        }
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            out.clear();
            return RefuseErrno(error, path, err);
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > maxBytes) {
        out.clear();
        return Refuse(error, ReadError::Kind::TooLarge, path, tooLarge());
    }
    out.resize(used);
    return true;
}

template <class Buffer>
std::optional<Buffer> Read(const std::string& path, size_t maxBytes, ReadError* error) {
    Buffer data;
    ReadError local;
    // ReadWhole needs somewhere to put its reason, so a local serves when the caller passed none;
    // its kind then decides whether to log.
    ReadError& e = error ? *error : local;
    if (ReadWhole(path, maxBytes, data, e)) return data;
    if (!error && e.kind != ReadError::Kind::Missing) Log::Warning(e.message);
    return std::nullopt;
}

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr int kMaxTemporaryDepth = 2;

// For "save.txt" and process 1234 this gives a name such as "save.txt.tmp1234-98765".
// IsTemporaryName parses the same layout, so change both together.
std::string TemporaryNameFor(const std::string& path) {
    // Unique beside the target, so the final rename stays on one file system; the pid lets a later start
    // tell a dead writer's leftover from a live writer's file.
    return path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
           std::to_string(std::random_device{}());
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. On false, errno
// holds the cause and part of the data may be written.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too. 0 or the errno of the failure.
int SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    std::string name = folder.empty() ? std::string(".") : folder.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno; // some file systems cannot sync a folder
    ::close(fd);
    return err;
}

} // namespace

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::vector<uint8_t>> FileSystem::ReadBytes(const std::string& path, size_t maxBytes,
                                                          ReadError* error) {
    return Read<std::vector<uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> FileSystem::ReadText(const std::string& path, size_t maxBytes, ReadError* error) {
    return Read<std::string>(path, maxBytes, error);
}

bool FileSystem::WriteText(const std::string& path, std::string_view text) {
    return WriteBytes(path, text.data(), text.size());
}

bool FileSystem::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteBytes(path, bytes.data(), bytes.size());
}

// Builds the new file under a temporary name, syncs it, then renames it over the target. The
// rename runs only if write, sync and close all worked, and a failure in any of the four removes
// the temporary file.
bool FileSystem::WriteBytes(const std::string& path, const void* data, size_t size) {
    auto fail = [&](const std::string& why) {
        Log::Error(Str("cannot write '", path, "': ", why));
        return false;
    };
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create its folder (" + ec.message() + ")");
    }
    std::string tmp = TemporaryNameFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(Str("cannot create a temporary file beside it (", std::strerror(errno), ")"));
    int err = 0;
    // The contents must reach the disk before the rename, or a power cut could leave the target's
    // name on an incomplete file. A failed write skips fsync, which keeps errno from the write.
    if (!WriteAll(fd, static_cast<const char*>(data), size) || ::fsync(fd) != 0) err = errno;
    // close can report a late write error, but it does not replace an earlier one.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return fail(std::strerror(err));
    }
    if (int syncErr = SyncFolder(target.parent_path()))
        return fail(Str("written, but its folder cannot be synced (", std::strerror(syncErr), ")"));
    return true;
}

// Reads the name from its last ".tmp": in "a.tmp12-7" the mark is at 1, the rest is "12-7" and the
// writer is 12. A name with nothing before the mark is refused, and pid is written only on
// success.
bool FileSystem::IsTemporaryName(std::string_view name, long* pid) {
    size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return false;
    long value = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, value);
    // A process id too big for long fails to parse, and 0 is refused because kill takes it as the
    // caller's whole process group.
    if (ec != std::errc() || value <= 0) return false;
    if (pid) *pid = value;
    return true;
}

int FileSystem::RemoveStaleTemporaryFiles(const std::string& folder, int maxAgeSeconds) {
    std::error_code ec;
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // The game's own files sit at most two folders down; a data folder pointed at a home folder
        // must not turn the start into a walk of the whole disk.
        if (it.depth() >= kMaxTemporaryDepth) it.disable_recursion_pending();
        long pid = 0;
        if (!IsTemporaryName(it->path().filename().string(), &pid)) continue;
        struct stat st {};
        // lstat looks at the entry itself, so a link bearing such a name is left alone.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does
        // but may not be signalled by this user.
        bool writerAlive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        bool old = now - st.st_mtime > maxAgeSeconds;
        // A process id can be reused, so a live one protects a file only while it is young. With
        // the limit at 600, a 30-second-old file of a live process stays, a 700-second-old one
        // goes, and a dead writer's goes at any age.
        if (writerAlive && !old) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Log::Info(
            Str("removed ", removed, " temporary file(s) left by an interrupted write in '", folder, "'"));
    return removed;
}

bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

namespace {
std::vector<FileSystem::KeptAside>& KeptList() {
    static std::vector<FileSystem::KeptAside> list;
    return list;
}
} // namespace

std::optional<std::string> FileSystem::KeepAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    int err = 0;
    // Tries the plain name, then "-2" up to "-100". Only a name already in use moves on to the
    // next; any other error ends the search.
    for (int n = 1; n <= 100; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        // No replace: a file kept aside earlier in the same second stays as it is.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            KeptList().push_back({path, target});
            return target;
        }
        err = errno;
        if (err != EEXIST) break;
    }
    if (err == ENOENT) return std::nullopt; // gone already: nothing stands in a save's way
    Log::Error(Str("cannot keep '", path, "' aside: ", std::strerror(err), "; it will not be overwritten"));
    KeptList().push_back({path, std::string()});
    return std::nullopt;
}

std::vector<FileSystem::KeptAside> FileSystem::TakeKeptAside() {
    std::vector<KeptAside> taken;
    // The swap empties the shared list as it hands the entries over, so each is reported once.
    taken.swap(KeptList());
    return taken;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the result, because create_directories returns false for a folder that already
    // exists.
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
    // The flags record that a value was chosen, so even an empty path given to a setter is kept
    // and not replaced by the default.
    bool dataSet = false, resourcesSet = false;
};
// The getters return references into this one object, so a later setter call changes the string a
// caller still holds.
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

// Works out the folder on the first call and keeps it, so a later change to the environment has no
// effect. A variable set to an empty string counts as unset.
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
        // The last candidate is the answer when none is an existing folder, so a caller may get a
        // path that does not exist.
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
    if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string_view::npos)
        return std::nullopt;
    std::string base = FileSystem::Combine(ApplicationPaths::resourcesFolder(), relative);
    // The exact name wins. A folder of that name does not count, so "lang" can still find
    // "lang.ini" beside a folder "lang".
    if (FileSystem::Exists(base) && !FileSystem::IsDirectory(base)) return base;
    // Order matters: with both "icon.txt" and "icon.png" present, "icon" gives the text file.
    // Endings are added, not swapped, so a missing "a.png" is next tried as "a.png.ini".
    static const char* const extensions[] = {".ini", ".txt", ".png", ".json", ".wav", ".bytes", ".dat"};
    for (const char* ext : extensions) {
        std::string p = base + ext;
        if (FileSystem::Exists(p)) return p;
    }
    return std::nullopt;
}

namespace {
void ReportMissingResource(std::string_view relative, ReadError* error) {
    // With no error to fill, a missing resource is silent, just as a missing file is in Read.
    if (!error) return;
    error->kind = ReadError::Kind::Missing;
    error->message = Str("cannot read resource '", relative, "': not found in '",
                         ApplicationPaths::resourcesFolder(), "'");
}
} // namespace

std::optional<std::string> Resources::LoadText(std::string_view relative, size_t maxBytes, ReadError* error) {
    auto p = FindPath(relative);
    if (!p) {
        ReportMissingResource(relative, error);
        return std::nullopt;
    }
    return FileSystem::ReadText(*p, maxBytes, error);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view relative, size_t maxBytes,
                                                         ReadError* error) {
    auto p = FindPath(relative);
    if (!p) {
        ReportMissingResource(relative, error);
        return std::nullopt;
    }
    return FileSystem::ReadBytes(*p, maxBytes, error);
}

} // namespace engine
