// POSIX implementation of the temp-file, fsync, rename, fsync-folder write and its helpers.
#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"
#include "platform/storage/FolderSync.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Replaces a file so that a crash leaves either the old or the new contents under its name. Write
// puts the bytes in a temp file beside the target, syncs it, points the backup at the current
// file, renames the temp over the target and syncs the folder. Temp names carry the writer's pid,
// which lets RemoveOrphanedTemps tell an abandoned temp from one that a running process may still
// be filling. TryRead reads with a size limit and tells a missing file from a failed read, while
// MoveAside renames a bad file out of the way.
std::atomic<AtomicFile::BeforeRenameHook> g_beforeRenameHook{nullptr};

constexpr mode_t kPrivateFile = 0600;

std::string ErrnoText() { return std::strerror(errno); }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// write may take fewer bytes than asked, so the view shrinks by what was taken until nothing is
// left. A signal's interruption is retried; on any other error errno is left for the caller to
// report.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes and syncs a fresh file at path (truncating any old one). Logs and returns false on failure.
bool WriteSynced(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFile);
    if (fd < 0) {
        Log::Error("AtomicFile: cannot create " + path.string() + ": " + ErrnoText());
        return false;
    }
    // The mode given to open is cut by the umask and ignored for an existing file, so fchmod sets
    // it outright. The chain stops at its first failure, which keeps errno that of the failing
    // step.
    const bool ok = ::fchmod(fd, kPrivateFile) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const std::string failure = ok ? std::string() : ErrnoText();
    // A failed close also counts as a failed write, since some file systems report write errors
    // only then.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        Log::Error("AtomicFile: cannot write " + path.string() + ": " + (ok ? ErrnoText() : failure));
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Points "<name>.bak" at the current file. A hard link costs nothing; where links are not allowed, a copy.
void KeepBackup(const fs::path& path) {
    if (!IsRegularFile(path)) return;  // nothing yet, or it was set aside: keep the backup there is
    // The link is made under a temp name and renamed over the old backup, so a valid backup exists
    // throughout. A leftover staged file goes first: link refuses an existing name.
    const fs::path staged = AtomicFile::TempPath(AtomicFile::BackupPath(path));
    ::unlink(staged.c_str());
    bool stagedOk = ::link(path.c_str(), staged.c_str()) == 0;
    if (!stagedOk) {
        const std::optional<std::string> current = AtomicFile::Read(path);
        stagedOk = current && WriteSynced(staged, *current);
    }
    if (!stagedOk || ::rename(staged.c_str(), AtomicFile::BackupPath(path).c_str()) != 0) {
        Log::Warning("AtomicFile: could not keep a backup of " + path.string());
        ::unlink(staged.c_str());
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

fs::path AtomicFile::BackupPath(const fs::path& path) { return WithSuffix(path, ".bak"); }
fs::path AtomicFile::TempPath(const fs::path& path) {
    return WithSuffix(path, "." + std::to_string(::getpid()) + ".tmp");
}

namespace {

// The writer's pid in "<name>.<pid>.tmp", or nothing for any other file name.
std::optional<pid_t> TempWriter(const std::string& fileName) {
    constexpr std::string_view kTmp = ".tmp";
    if (fileName.size() <= kTmp.size() || fileName.compare(fileName.size() - kTmp.size(), kTmp.size(), kTmp) != 0)
        return std::nullopt;
    const std::string_view stem = std::string_view(fileName).substr(0, fileName.size() - kTmp.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == stem.size()) return std::nullopt;
    const std::string_view digits = stem.substr(dot + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Rejects trailing characters ("12a"), numbers too large for pid_t, and zero or negatives,
    // which kill would take as process groups.
    if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to another user.
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int AtomicFile::RemoveOrphanedTemps(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    // Symbolic links are not followed: only the folder's own files go.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in the folder have depth 0, so files down to depth 5 are examined and
        // folders at that depth are not entered.
        if (it.depth() > 4) it.disable_recursion_pending();
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const std::optional<pid_t> writer = TempWriter(it->path().filename().string());
        // A temp with this process's own pid counts as orphaned, left by an earlier process with
        // the same number. Call this only while no Write is under way here.
        if (!writer || (*writer != ::getpid() && Runs(*writer))) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            ++removed;
            Log::Info("AtomicFile: removed " + it->path().string() + ", left by a writer that no longer runs");
        } else if (removeError) {
            Log::Warning("AtomicFile: cannot remove " + it->path().string() + ": " + removeError.message());
        }
    }
    return removed;
}

void AtomicFile::SetBeforeRenameHookForTests(BeforeRenameHook hook) { g_beforeRenameHook.store(hook); }

bool AtomicFile::Write(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("AtomicFile: cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    const fs::path temp = TempPath(path);
    if (!WriteSynced(temp, bytes)) return false;
    // A hook that returns false stops the write as a crash would: the temp stays and the target is
    // untouched.
    if (BeforeRenameHook hook = g_beforeRenameHook.load(); hook && !hook(temp)) return false;

    // Must come before the rename, while path still names the old contents. The rename changes
    // only the name, so the backup's hard link keeps the old data.
    KeepBackup(path);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("AtomicFile: cannot replace " + path.string() + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The file's own fsync covers its contents, not the folder entries changed by the renames.
    SyncFolder(folder);
    return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
    return TryRead(path, maxBytes).bytes;
}

// Ends with one of three results: bytes, missing (not logged), or an error text that is also
// logged. An empty file gives an empty string, not an absent one.
AtomicFile::ReadResult AtomicFile::TryRead(const fs::path& path, std::size_t maxBytes) {
    ReadResult result;
    const auto fail = [&](std::string why) {
        result.error = std::move(why);
        Log::Error("AtomicFile: " + result.error);
        return result;
    };
    // Non-blocking, so a FIFO at the path cannot stall the open; the type check follows before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.missing = true;
            return result;
        }
        return fail("cannot open " + path.string() + ": " + ErrnoText());
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        ::close(fd);
        return fail("not a readable file: " + path.string());
    }
    // Refuses an oversized file before reading it; exactly maxBytes is still accepted.
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = ErrnoText();
            ::close(fd);
            return fail("cannot read " + path.string() + ": " + why);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            return fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& path) {
    const fs::path base = WithSuffix(path, ".corrupt-" + UtcStamp());
    fs::path target = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second file set aside within the same one gets "-2",
    // the next "-3".
    for (int n = 2; fs::exists(target, ec); ++n) target = WithSuffix(base, "-" + std::to_string(n));
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("AtomicFile: cannot move aside " + path.string() + ": " + ErrnoText());
        return std::nullopt;
    }
    return target;
}

}  // namespace Engine
