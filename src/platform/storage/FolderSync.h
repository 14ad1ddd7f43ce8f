// Making a folder's renames and new files last: the desktop's in FolderSync.cpp, the browser's in
// FolderSync.web.cpp (the build takes one).
#pragma once

#include <filesystem>

namespace Engine {

// After an atomic write's rename into folder. The desktop fsyncs the folder; the browser copies its
// store folder (IDBFS) to IndexedDB, so the write survives a reload and a closed tab.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace Engine
