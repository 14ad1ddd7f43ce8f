// Files of one folder served over GET (the game's web build beside the API).
#pragma once

#include <filesystem>
#include <optional>

#include "HttpMessage.h"

namespace Scores {

// The file the request's path names under `root` ("/" is index.html), or nullopt when there is none.
// Paths that climb out of the folder (".." parts, links that point outside) name no file.
std::optional<HttpResponse> ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request);

}  // namespace Scores
