// Files of one folder served over GET (the game's web build beside the API).
#pragma once

#include <filesystem>
#include <optional>

#include "HttpMessage.h"

namespace Scores {

// The file the request's path names under `root` ("/" is index.html), or nullopt when there is none.
// Paths that climb out of the folder (".." parts, links that point outside) name no file.
// A precompressed sibling ("x.br", "x.gz") is sent instead when the client accepts its encoding. A name
// with a content hash ("tileloop.0123abcd4567ef89.wasm") is cached for good, everything else is revalidated
// (ETag, If-None-Match answered 304).
std::optional<HttpResponse> ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request);

}  // namespace Scores
