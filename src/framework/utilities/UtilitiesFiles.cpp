// Utilities over folders: finding one file by name and listing files by a wildcard pattern.
#include "framework/utilities/Utilities.h"

#include <algorithm>
#include <system_error>

namespace Korvo {
namespace {

namespace fs = std::filesystem;

// '*' matches any run of characters, '?' exactly one; iterative with one backtrack point.
bool WildcardMatch(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Visits the regular files under root; unreadable folders are skipped, not fatal.
template <class F>
void ForEachFile(const fs::path& root, F&& visit) {
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && !visit(it->path())) return;
    }
}

}  // namespace

std::optional<fs::path> Utilities::FindFile(std::string_view name, const fs::path& directory) {
    std::optional<fs::path> found;
    ForEachFile(directory, [&](const fs::path& file) {
        if (file.filename() == name) found = file;
        return !found;
    });
    return found;
}

std::vector<fs::path> Utilities::GetFilesRecursively(const fs::path& path, std::string_view pattern) {
    std::vector<fs::path> files;
    ForEachFile(path, [&](const fs::path& file) {
        if (WildcardMatch(file.filename().string(), pattern)) files.push_back(file);
        return true;
    });
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Korvo
