// The browser's stores live on IDBFS: a write lasts once the mounted folders are copied to IndexedDB.
#include "platform/storage/FolderSync.h"

#include <emscripten.h>

namespace Engine {
namespace {

// One copy at a time; a write during a copy asks for one more after it, so the last write always lands.
EM_JS(void, SyncStoresToIndexedDb, (), {
    if (Module.tileloopSyncing) {
        Module.tileloopSyncAgain = true;
        return;
    }
    Module.tileloopSyncing = true;
    FS.syncfs(
        false, function(error) {
            Module.tileloopSyncing = false;
            if (error) console.error("Stores could not be saved to IndexedDB: " + error);
            if (Module.tileloopSyncAgain) {
                Module.tileloopSyncAgain = false;
                _tileloop_sync_stores();
            }
        });
});

}  // namespace

void SyncFolder(const std::filesystem::path&) { SyncStoresToIndexedDb(); }

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_sync_stores() { Engine::SyncFolder({}); }
