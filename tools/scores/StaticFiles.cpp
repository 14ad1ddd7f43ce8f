// Serving a folder's files: path checks and content types.
#include "StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace Scores {
namespace {

// Bigger files are not served (the whole file is held in memory while it is sent).
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} * 1024 * 1024;

// The lookup takes the last extension and is case-sensitive, so "app.js.map" and "LOGO.PNG" both
// go out as application/octet-stream.
std::string ContentType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".wav", "audio/wav"},
        {".ogg", "audio/ogg"},
        {".ttf", "font/ttf"},
    };
    const auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// "/a%20b/c" -> "a b/c"; nullopt for a broken escape, a NUL, a backslash or a ".." part.
std::optional<std::string> RelativePath(const std::string& path) {
    std::string decoded;
    // One decoding pass: "%2541" becomes "%41" and is not decoded again. The checks below run on
    // the decoded text, so "%2e%2e" counts as "..".
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        // In "a%4" the escape starts at 1, and 1 + 2 reaches the size 3, so it is refused. Testing
        // both digits first also keeps stoi from throwing or from taking a sign, as in "%+1".
        if (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(path[i + 2])))
            return std::nullopt;
        decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    if (decoded.find('\0') != std::string::npos || decoded.find('\\') != std::string::npos) return std::nullopt;
    // Leading slashes must go, because `base / "/x"` would drop the base and yield "/x". For a
    // path of slashes alone, substr starts at the size and returns an empty string instead of
    // throwing.
    std::string relative = decoded.substr(
        decoded.find_first_not_of('/') == std::string::npos ? decoded.size() : decoded.find_first_not_of('/'));
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // Whole path parts are compared, so "a..b" passes and "a/../b" does not.
    for (const auto& part : std::filesystem::path(relative))
        if (part == "..") return std::nullopt;
    return relative;
}

}  // namespace

std::optional<HttpResponse> ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request) {
    if (request.method != "GET") return std::nullopt;
    const std::optional<std::string> relative = RelativePath(request.path);
    if (!relative) return std::nullopt;
    std::error_code error;
    // canonical resolves links and fails for a path that does not exist. Both sides need it for
    // the comparison of their parts below.
    const std::filesystem::path base = std::filesystem::canonical(root, error);
    if (error) return std::nullopt;
    const std::filesystem::path file = std::filesystem::canonical(base / *relative, error);
    if (error) return std::nullopt;
    // A link may point anywhere: what it resolves to must still be inside the folder.
    const auto [baseEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // Reaching baseEnd means every part of the folder's path matched. Going by parts rather than
    // characters keeps "/srv/web2" from counting as inside "/srv/web".
    if (baseEnd != base.end() || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxFileBytes || error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in) return std::nullopt;
    HttpResponse response;
    response.contentType = ContentType(file);
    response.body = body.str();
    return response;
}

}  // namespace Scores
