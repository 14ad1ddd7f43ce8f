// Serving a folder's files: path checks, content types, precompressed copies and caching headers.
#include "StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace Scores {
namespace {

// Bigger files are not served (the whole file is held in memory while it is sent).
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} * 1024 * 1024;

std::string ContentType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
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

// The resolved file when `relative` names a regular file inside `base` (links resolved), else nullopt.
std::optional<std::filesystem::path> FileInside(const std::filesystem::path& base, const std::string& relative) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(base / relative, error);
    if (error) return std::nullopt;
    // A link may point anywhere: what it resolves to must still be inside the folder.
    const auto [baseEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (baseEnd != base.end() || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxFileBytes || error)
        return std::nullopt;
    return file;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Calls `each` with every element of a comma-separated header list, trimmed and not empty.
template <class Each>
void ForEachListItem(std::string_view list, Each each) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = Trimmed(list.substr(0, comma));
        if (!item.empty()) each(item);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
}

// Whether Accept-Encoding takes `coding` ("gzip", "br"): named, or by "*", with a q-value above 0.
bool AcceptsEncoding(const HttpRequest& request, std::string_view coding) {
    const std::string* header = request.Header("accept-encoding");
    if (!header) return false;
    std::optional<bool> named;
    std::optional<bool> any;
    ForEachListItem(*header, [&](std::string_view item) {
        const std::size_t semicolon = item.find(';');
        const std::string name = ToLower(Trimmed(item.substr(0, semicolon)));
        bool accepted = true;
        if (semicolon != std::string_view::npos) {
            const std::string parameter = ToLower(Trimmed(item.substr(semicolon + 1)));
            // "q=0", "q=0.0", "q=0.000" refuse; any other q-value accepts.
            if (parameter.rfind("q=", 0) == 0)
                accepted = parameter.find_first_not_of("0.", 2) != std::string::npos;
        }
        if (name == coding) named = accepted;
        if (name == "*") any = accepted;
    });
    return named.value_or(any.value_or(false));
}

// "tileloop.0123abcd4567ef89.wasm": a part of 8 or more lower-case hex digits between dots. Such a
// name changes with its content, so a client may keep it for good.
bool HasContentHash(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::size_t from = name.find('.');
    while (from != std::string::npos) {
        const std::size_t to = name.find('.', from + 1);
        if (to == std::string::npos) return false;
        const std::string_view part = std::string_view(name).substr(from + 1, to - from - 1);
        if (part.size() >= 8 &&
            std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }))
            return true;
        from = to;
    }
    return false;
}

// A strong validator of one representation: its size and modification time, and its coding.
std::string EntityTag(const std::filesystem::path& file, std::string_view coding) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const auto modified = std::filesystem::last_write_time(file, error).time_since_epoch();
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(modified).count()),
                  coding.empty() ? "" : "-", std::string(coding).c_str());
    return tag;
}

// If-None-Match holds "*" or `tag` (compared weakly, as RFC 9110 asks for this header).
bool MatchesNoneMatch(const HttpRequest& request, const std::string& tag) {
    const std::string* header = request.Header("if-none-match");
    if (!header) return false;
    bool matched = false;
    ForEachListItem(*header, [&](std::string_view item) {
        if (item.rfind("W/", 0) == 0) item.remove_prefix(2);
        if (item == "*" || item == tag) matched = true;
    });
    return matched;
}

}  // namespace

std::optional<HttpResponse> ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request) {
    if (request.method != "GET") return std::nullopt;
    const std::optional<std::string> relative = RelativePath(request.path);
    if (!relative) return std::nullopt;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(root, error);
    if (error) return std::nullopt;
    const std::optional<std::filesystem::path> file = FileInside(base, *relative);
    if (!file) return std::nullopt;

    HttpResponse response;
    response.contentType = ContentType(*file);
    // The best precompressed copy the client takes: brotli, then gzip, then the file itself.
    std::filesystem::path chosen = *file;
    std::string coding;
    bool compressible = false;
    struct Copy {
        const char* coding;
        const char* suffix;
    };
    for (const Copy& candidate : {Copy{"br", ".br"}, Copy{"gzip", ".gz"}}) {
        const std::optional<std::filesystem::path> copy = FileInside(base, *relative + candidate.suffix);
        if (!copy) continue;
        compressible = true;
        if (coding.empty() && AcceptsEncoding(request, candidate.coding)) {
            chosen = *copy;
            coding = candidate.coding;
        }
    }
    if (compressible) response.headers.emplace_back("Vary", "Accept-Encoding");
    if (!coding.empty()) response.headers.emplace_back("Content-Encoding", coding);
    response.headers.emplace_back("Cache-Control",
                                  HasContentHash(*file) ? "public, max-age=31536000, immutable" : "no-cache");
    const std::string tag = EntityTag(chosen, coding);
    response.headers.emplace_back("ETag", tag);
    if (MatchesNoneMatch(request, tag)) {
        response.status = 304;
        return response;
    }
    std::ifstream in(chosen, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in) return std::nullopt;
    response.body = body.str();
    return response;
}

}  // namespace Scores
