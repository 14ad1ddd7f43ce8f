// The browser's stores live on IDBFS: a write lasts once the mounted folder's changes are copied to IndexedDB.
#include "platform/storage/FolderSync.h"

#include <emscripten.h>

namespace Engine {
namespace {

// One copy at a time; a write during a copy asks for one more after it, so the last write always lands.
// Only the files this tab changed since it read the folder (or last copied it) are written, and only the
// ones it removed are removed: IndexedDB's newer files from another tab are never overwritten with this
// tab's stale copies. app/main.web.cpp records what was read (Module.tileloopStoresKnown).
// Module.onTileloopStoresSaved is called whenever no copy is left to do.
EM_JS(void, SyncStoresToIndexedDb, (), {
    const mount = Module.tileloopStoresMount;
    // Nothing read yet, so nothing of the player's here; or the game handed over to another tab (page.js).
    if (!mount) return;
    if (Module.tileloopSyncing) {
        Module.tileloopSyncAgain = true;
        return;
    }
    Module.tileloopSyncing = true;
    const done = function(error) {
        Module.tileloopSyncing = false;
        if (error) console.error("Stores could not be saved to IndexedDB: " + error);
        if (Module.tileloopSyncAgain) {
            Module.tileloopSyncAgain = false;
            _tileloop_sync_stores();
        } else if (Module.onTileloopStoresSaved) {
            Module.onTileloopStoresSaved();
        }
    };
    IDBFS.getLocalSet(mount, function(error, local) {
        if (error) return done(error);
        IDBFS.getDB(mount.mountpoint, function(error, db) {
            if (error) return done(error);
            const known = {type: "remote", db: db, entries: Module.tileloopStoresKnown || {}};
            IDBFS.reconcile(local, known, function(error) {
                if (!error) Module.tileloopStoresKnown = local.entries;
                done(error);
            });
        });
    });
});

}  // namespace

void SyncFolder(const std::filesystem::path&) { SyncStoresToIndexedDb(); }

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_sync_stores() { Engine::SyncFolder({}); }
