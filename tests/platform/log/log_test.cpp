// The log keeps every entry on one bounded line: control bytes escaped, overlong text cut with a mark.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"

namespace {

using Engine::Log;

// Checks how Log::Escape rewrites text and that entries captured from Info, Warning and Error come
// out the same way. The fixture turns console output off for the length of a test and back on
// afterwards, while its LogCapture collects the entries.
class LogTest : public ::testing::Test {
  protected:
    LogTest() { Log::SetConsole(false); }
    ~LogTest() override { Log::SetConsole(true); }
    Engine::LogCapture log;
};

TEST_F(LogTest, EscapeKeepsOrdinaryTextAndNeutralisesTheRest) {
    const struct {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"Game.Win: level 3 \"ok\" \\ / ü", 256, "Game.Win: level 3 \"ok\" \\ / ü"},
        {"a\nb\r\n[error] forged", 256, "a\\x0ab\\x0d\\x0a[error] forged"},
        {"\x1b[31mred\x7f\t", 256, "\\x1b[31mred\\x7f\\x09"},
        {std::string("a\0b", 3), 256, "a\\x00b"},
        {"abcdef", 4, "abcd...[+2 bytes]"},
        {"ab\xc3\xbc", 3, "ab...[+2 bytes]"},  // never half a character
        {"", 0, ""},
    };
    // The limit counts input bytes: "abcdef" at 4 keeps four and reports two cut. At 3, "abü"
    // would be split inside the two-byte ü, so the whole letter goes and the mark again says 2.
    for (const auto& c : cases) EXPECT_EQ(Log::Escape(c.in, c.max), c.out) << c.in;
}

TEST_F(LogTest, EveryEntryIsOneBoundedLine) {
    Log::Info("plain line");
    Log::Warning("key\n[error] forged line");
    Log::Error(std::string(1 << 20, 'x'));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "plain line");
    EXPECT_EQ(lines[1].text, "key\\x0a[error] forged line");
    // The 32 spare bytes leave room for the cut mark, which is added after the kept text.
    EXPECT_LE(lines[2].text.size(), Log::kLineMax + 32);
    EXPECT_TRUE(lines[2].text.ends_with("...[+" + std::to_string((1 << 20) - Log::kLineMax) + " bytes]"));
}

}  // namespace
