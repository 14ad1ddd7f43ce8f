// Two store helpers: open the app's review page, and the installed build's version code.
#pragma once

#include <string_view>

namespace Korvo {

struct StoreReview {
    // Opens the address with the app's URL opener; false when it was refused or could not be opened.
    static bool AskForReview(std::string_view reviewURL);
    // The package's version code (major * 10000 + minor * 100 + patch here).
    static int GetBuildNumber();
};

}  // namespace Korvo
