// The engine preference store: string, int and float keys in a JSON file, loaded on open, saved atomically.
#pragma once

#include "platform/storage/PrefsStore.h"

namespace Engine {

// The file lives in the user data folder. Save() writes through AtomicFile, so a crash leaves the old
// file or the new one, and the previous file stays as "<name>.bak". A file whose contents are damaged is
// moved aside; the backup is loaded instead, and only when that fails too the store starts empty. A file
// that cannot be read at all keeps the store read-only for the run (see PrefsStore::LoadWithBackup).
class PlayerPrefs final : public PrefsStore {
  public:
    explicit PlayerPrefs(std::filesystem::path file);

    // Writes every key to the file; false (logged) when the write failed and the file is unchanged.
    bool Save();

    // The store the app (or a test fixture) has installed; nullptr when none. Callers do nothing without one.
    static PlayerPrefs* Current();
};

}  // namespace Engine
