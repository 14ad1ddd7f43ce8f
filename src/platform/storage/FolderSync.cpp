// fsync of a folder, so a rename into it survives a crash.
#include "platform/storage/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace Engine
