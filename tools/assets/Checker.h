// Verifies an assets folder: every catalogued picture decodes at its size, every sound is valid and audible.
#pragma once

#include <string>
#include <vector>

namespace Assets {

// Checks `assetsFolder` (holding pictures/ and sounds/) against the generator's catalogue.
// Returns one line per problem; empty means the folder is good.
std::vector<std::string> CheckAssets(const std::string& assetsFolder);

}  // namespace Assets
