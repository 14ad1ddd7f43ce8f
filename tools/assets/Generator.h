// Writes every catalogued picture and sound, plus both manifests, under one assets folder.
#pragma once

#include <string>
#include <vector>

namespace Assets {

// Creates `assetsFolder`/pictures and `assetsFolder`/sounds as needed; returns one line per failure.
std::vector<std::string> GenerateAssets(const std::string& assetsFolder, const std::string& fontPath);

}  // namespace Assets
