// Crash-safe whole-file writes with a kept backup, plus the read and set-aside steps the stores share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
  public:
    // Replaces path with bytes so that after a crash at any point the file holds either the old or the new
    // bytes: write "<name>.<pid>.tmp" in the same folder (one per process, so two writers never share
    // one), fsync it, keep the current file as "<name>.bak",
    // rename the temporary over path, fsync the folder. Creates missing folders. Files are private to the
    // user (0600). Returns false (and logs why) when anything fails; path is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view bytes);

    // The whole file; nullopt when it is missing (quietly), unreadable or larger than maxBytes (logged).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

    // Read, telling a missing file from one that is there but could not be read. Anything but a regular
    // file (a folder, a FIFO, a device) is refused without blocking and without reading from it.
    struct ReadResult {
        std::optional<std::string> bytes;  // the whole file
        bool missing = false;              // nothing at path: a first start, not an error
        std::string error;                 // why an existing path could not be read (also logged)
    };
    static ReadResult TryRead(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

    // Renames a file that could not be used to "<name>.corrupt-<UTC time>" so it is neither read again nor
    // lost. Returns the new path, or nullopt (logged) when the rename fails.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    // "<name>.<pid>.tmp": this process's temporary file for path.
    static std::filesystem::path TempPath(const std::filesystem::path& path);

    // Removes the temporary files a killed writer left in folder and its sub-folders: "<name>.<pid>.tmp"
    // of a pid that no longer runs (or of this pid, from an earlier process: this one has written
    // nothing yet). Call it at start, once the folder's lock is held, so no other game is writing there.
    // Returns how many went (logged).
    static int RemoveOrphanedTemps(const std::filesystem::path& folder);

    // Test hook, called after the temporary file is written and synced, before anything is renamed.
    // Returning false stops the write there, as a crash would. nullptr (the default) removes the hook.
    using BeforeRenameHook = bool (*)(const std::filesystem::path& tempPath);
    static void SetBeforeRenameHookForTests(BeforeRenameHook hook);

    static constexpr std::size_t kMaxReadBytes = 64u << 20;
};

}  // namespace Engine
