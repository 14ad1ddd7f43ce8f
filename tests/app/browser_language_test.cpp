// [app][BrowserLanguage] The web build's reading of navigator.language: the texts' language and the region.
#include "app/BrowserLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserLanguage, LanguageAndRegionComeFromTheTagsSubtags) {
    struct Case {
        const char* tag;
        const char* language;
        const char* region;
    };
    for (const Case& c : {
             Case{"de-DE", "de", "DE"},
             Case{"en-GB", "en", "GB"},
             Case{"es", "es", ""},
             Case{"pt_br", "pt", "BR"},
             Case{"zh-Hant-TW", "zh", "TW"},
             Case{"es-419", "es", ""},  // a numeric region names no country
             Case{"EN-us", "en", "US"},
             Case{"", "base", ""},
             Case{"--", "base", ""},
         }) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(App::TextLanguageOf(c.tag), c.language);
        EXPECT_EQ(App::RegionOf(c.tag), c.region);
    }
}

}  // namespace
