// [ConsentService][TrackingAuthorization] Desktop services: region applicability, stored answers, URL encoding.
#include "local/LocalConsentDialogService.h"

#include <gtest/gtest.h>

#include "local/LocalTrackingAuthorizationService.h"
#include "platform/net/UrlEncode.h"
#include "platform/storage/FileBackedPrefs.h"
#include "support/TempDir.h"

namespace {

using Engine::ConsentState;
using Engine::LocalConsentDialogService;

TEST(UrlEncode, KeepsUnreservedCharactersAndEscapesEverythingElse) {
    EXPECT_EQ(Engine::UrlEncode("Tileloop"), "Tileloop");
    EXPECT_EQ(Engine::UrlEncode("A-b_c.d~9"), "A-b_c.d~9");
    EXPECT_EQ(Engine::UrlEncode("Tile Loop"), "Tile%20Loop");
    // Characters with a meaning inside a URL become a percent sign and two upper-case hex digits:
    // '&' is byte 0x26 and gives %26. Left as it is, "&appName=x" would read as a second
    // parameter.
    EXPECT_EQ(Engine::UrlEncode("a&appName=x#y?/+"), "a%26appName%3Dx%23y%3F%2F%2B");
    // The accented letter is two bytes in UTF-8, and the encoder escapes byte by byte, giving two
    // escapes for one character.
    EXPECT_EQ(Engine::UrlEncode("Caf\xC3\xA9"), "Caf%C3%A9");
    // The percent sign has to be escaped as well, or decoding could take it for the start of an
    // escape.
    EXPECT_EQ(Engine::UrlEncode("100%"), "100%25");
    EXPECT_EQ(Engine::UrlEncode(""), "");
}

TEST(ConsentService, RegulatedRegions) {
    // The list goes beyond the EU's member states: GB, CH, NO, IS and LI count, and so does the
    // code "EU" itself. Lower-case "fr" shows that letter case does not matter.
    for (const char* code : {"DE", "fr", "EU", "GB", "CH", "NO", "IS", "LI"})
        EXPECT_TRUE(LocalConsentDialogService::IsRegulatedRegion(code)) << code;
    // "DEU" and "E" guard against prefix matching: the whole two-letter code has to match. An
    // empty or unknown code counts as not regulated.
    for (const char* code : {"", "US", "BR", "JP", "DEU", "E", "XX"})
        EXPECT_FALSE(LocalConsentDialogService::IsRegulatedRegion(code)) << code;
}

class LocalConsentServiceTest : public ::testing::Test {
  protected:
    TestSupport::TempDir dir;
    // Must stay declared after dir, because members are initialised in declaration order and this
    // path is built from dir.
    std::filesystem::path file = dir / "korvo.prefs";
};

TEST_F(LocalConsentServiceTest, ApplicabilityFollowsTheStoredRegion) {
    Engine::FileBackedPrefs store(file);
    LocalConsentDialogService service(&store);
    EXPECT_FALSE(service.IsGDPRApplicable());  // no region stored
    // The region changes while the service is alive and the answer follows, so the service must
    // look the region up at each call rather than keep it from construction.
    store.SetString(LocalConsentDialogService::kRegionKey, "ES");
    EXPECT_TRUE(service.IsGDPRApplicable());
    store.SetString(LocalConsentDialogService::kRegionKey, "CA");
    EXPECT_FALSE(service.IsGDPRApplicable());
}

TEST_F(LocalConsentServiceTest, DecisionsPersistAcrossLaunches) {
    {
        // The inner block destroys the service and the store, so the answers checked afterwards
        // can come only from the file.
        Engine::FileBackedPrefs store(file);
        LocalConsentDialogService service(&store);
        EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::Undecided);
        service.SetConsentState("Publicidad", ConsentState::Yes);
        service.SetConsentState("Analiticas", ConsentState::No);
    }  // no explicit flush: the service writes decisions itself
    Engine::FileBackedPrefs store(file);
    LocalConsentDialogService service(&store);
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::Yes);
    EXPECT_EQ(service.GetConsentState("Analiticas"), ConsentState::No);
}

TEST_F(LocalConsentServiceTest, AnOutOfRangeStoredStateReadsAsUndecided) {
    Engine::FileBackedPrefs store(file);
    // Builds the key the way the service does, prefix plus vendor name, to plant a number that
    // matches no ConsentState. Such a value must not pass for a consent.
    store.SetInt(std::string(LocalConsentDialogService::kStateKeyPrefix) + "Publicidad", 7);
    EXPECT_EQ(LocalConsentDialogService(&store).GetConsentState("Publicidad"), ConsentState::Undecided);
}

TEST_F(LocalConsentServiceTest, TrackingAnswerIsAuthorisedUnlessTheSettingSaysOtherwise) {
    Engine::FileBackedPrefs store(file);
    Engine::LocalTrackingAuthorizationService tracking(&store);
    // The -1 stands for "callback not run". The callback writes to a local by reference, so the
    // service has to call it before RequestAuthorization returns.
    const auto answer = [&] {
        int status = -1;
        tracking.RequestAuthorization([&](Engine::TrackingAuthorizationStatus s) { status = static_cast<int>(s); });
        return status;
    };
    // With nothing stored the answer is 3. A stored 0 is passed on as it is, while 9 is out of
    // range and falls back to 3 again.
    EXPECT_EQ(answer(), 3);
    store.SetInt(Engine::LocalTrackingAuthorizationService::kStatusKey, 0);
    EXPECT_EQ(answer(), 0);
    store.SetInt(Engine::LocalTrackingAuthorizationService::kStatusKey, 9);
    EXPECT_EQ(answer(), 3);
}

}  // namespace
