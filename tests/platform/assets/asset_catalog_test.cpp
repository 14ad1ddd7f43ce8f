// Asset catalog: pictures and clips from the packaged assets, placeholders and WAV and Ogg decoding errors.
#include "platform/assets/AssetCatalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"

#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::AssetCatalog;
using Engine::DecodeWav;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV files store numbers. Bits above the lowest 16 are lost in the casts, so
// larger values need Put32.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, then each half low byte first: 0x12345678 is written as 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so a shorter tag needs padding, as in "fmt
// " with its space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Describes a test file. The defaults make a valid one of 50 bytes: 44 of headers and three 16-bit
// mono samples, so a test changes just the field it is about.
struct WavShape {
    unsigned format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples{0, 16384, -32768};
    bool extraChunk = false;  // an odd-sized chunk before "fmt "
    bool dataFirst = false;
};

// Builds the format and sample bodies first, then writes the RIFF header and the chunks in the
// order asked for. The fields are not checked against each other, which lets a test describe a
// file that must be refused.
Bytes MakeWav(const WavShape& s) {
    Bytes fmt, data, out;
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second, 22050 * 1 * 16 / 8 = 44100 for the defaults; the next field is bytes per
    // frame, here 2.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, s.channels * s.bits / 8);
    Put16(fmt, s.bits);
    for (std::int16_t v : s.samples) Put16(data, static_cast<std::uint16_t>(v));
    PutTag(out, "RIFF");
    // The overall size is left at 0 and these files still decode, so the reader must go by the
    // bytes it is given rather than by this field.
    Put32(out, 0);
    PutTag(out, "WAVE");
    if (s.extraChunk) {
        PutTag(out, "LIST");
        // States 3 bytes while 4 follow. RIFF pads an odd chunk to an even length without counting
        // the pad, and a reader that skips just 3 would look for "fmt " one byte too early.
        Put32(out, 3);
        out.insert(out.end(), {1, 2, 3, 0});  // padded to even
    }
    // Adds no pad byte, which is fine here because both bodies are made of 16-bit and 32-bit
    // values and so have an even length.
    auto chunk = [&](const char* tag, const Bytes& body) {
        PutTag(out, tag);
        Put32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    };
    if (s.dataFirst) chunk("data", data);
    chunk("fmt ", fmt);
    if (!s.dataFirst) chunk("data", data);
    return out;
}

TEST(WavDecodeTest, ReadsPcm16AndSkipsOtherChunks) {
    WavShape shape;
    shape.extraChunk = true;
    const auto wav = DecodeWav(MakeWav(shape));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->frequency, 22050);
    // Samples are divided by 32768: 16384 becomes 0.5 and -32768 becomes exactly -1.
    EXPECT_EQ(wav->data, (std::vector<float>{0, 0.5f, -1}));

    WavShape stereo;
    stereo.channels = 2;
    // Five samples in two channels are two whole frames and one sample over, so four samples
    // remain and InspectWav reports 2 frames.
    stereo.samples = {1, 2, 3, 4, 5};  // a trailing half frame is dropped
    EXPECT_EQ(DecodeWav(MakeWav(stereo))->data.size(), 4u);
    const auto format = Engine::InspectWav(MakeWav(stereo));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->frames, 2);
    EXPECT_EQ(format->channels, 2);
}

TEST(WavDecodeTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    WavShape eightBit;
    // Changes the stated width; MakeWav still writes 16-bit samples, so the refusal comes from the
    // format chunk.
    eightBit.bits = 8;
    WavShape floatFormat;
    floatFormat.format = 3;
    WavShape noChannels;
    noChannels.channels = 0;
    WavShape dataFirst;
    dataFirst.dataFirst = true;
    Bytes overrun = MakeWav({});
    // In the 50-byte file this is byte 42, the third byte of the data chunk's little-endian size
    // at 40 to 43. The size goes from 6 to 0xFF0006, far past the end.
    overrun[overrun.size() - 8] = 0xFF;  // data chunk claims more than is there
    Bytes truncated = MakeWav({});
    // The RIFF header takes 12 bytes and the format chunk's own header 8, so a cut at 30 leaves 10
    // of its 16 bytes.
    truncated.resize(30);
    const Case cases[] = {
        {"empty", {}},
        {"not riff", Bytes(44, 0)},
        {"8-bit", MakeWav(eightBit)},
        {"float", MakeWav(floatFormat)},
        {"no channels", MakeWav(noChannels)},
        {"data before format", MakeWav(dataFirst)},
        {"overrun", overrun},
        {"truncated", truncated},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error)) << c.what;
        // Every refusal has to give a reason, since the catalog's log messages quote one.
        EXPECT_FALSE(error.empty()) << c.what;
        // InspectWav must refuse the same files: the catalog takes a clip's length from the header
        // before decoding, so a lenient answer here would put the failure off until playback.
        EXPECT_FALSE(Engine::InspectWav(c.bytes)) << c.what;
    }
}

class AssetCatalogTest : public Testing::WorldFixture {};

TEST_F(AssetCatalogTest, PackagedPicturesAndSounds) {
    AssetCatalog catalog(AssetCatalog::DefaultRoot());
    const Engine::Sprite tile = catalog.GetSprite("tile_0");
    EXPECT_EQ(tile.name(), "tile_0");
    EXPECT_EQ(tile.pixelSize(), (Engine::Vec2{128, 128}));
    // 128 pixels make one world unit, so a tile picture covers a 1 by 1 cell.
    EXPECT_EQ(tile.worldSize(), (Engine::Vec2{1, 1}));
    EXPECT_TRUE(catalog.HasSprite("tile_0"));
    const auto path = catalog.PicturePath("tile_0");
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::exists(*path));

    const auto clip = catalog.GetClip("SE_Move");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "SE_Move");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GT(clip->samples(), 0);
    EXPECT_TRUE(std::any_of(clip->data().begin(), clip->data().end(), [](float v) { return v != 0; }));
    EXPECT_EQ(catalog.GetClip("SE_Move"), clip);  // cached
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
}

TEST_F(AssetCatalogTest, ClipsAreDecodedOnFirstUseAndCanBeLetGoOfAndDecodedAgain) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "sounds");
    WavShape shape;
    shape.samples = {0, 16384, -32768, 8192};
    const Bytes bytes = MakeWav(shape);
    // The temporary stream is closed when the statement ends, so the whole file is there before
    // the catalog looks for it.
    std::ofstream(dir / "sounds" / "beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    AssetCatalog catalog(dir.path());

    const auto clip = catalog.GetClip("beep");
    EXPECT_FALSE(clip->loaded());  // known from the header alone
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->frequency(), 22050);
    const std::vector<float> expected{0, 0.5f, -1, 0.25f};
    // Taken before the first decoding, so the comparison further down covers both the first decode
    // and the one after the release.
    const auto generation = clip->generation();
    // Asking for the data is what triggers the decoding: loaded() is false before this line and
    // true after it.
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()), expected);
    EXPECT_TRUE(clip->loaded());

    clip->ReleaseSamples();
    EXPECT_FALSE(clip->loaded());
    std::vector<float> again(4);
    // After the release, GetData has to read and decode the file again by itself; the caller need
    // not load the clip first.
    ASSERT_TRUE(clip->GetData(again, 0));
    EXPECT_EQ(again, expected);
    EXPECT_EQ(clip->generation(), generation);  // the same samples: a driver's conversion stays valid

    // Samples set in code are the clip's own: never let go of.
    clip->SetData(std::vector<float>{0.1f}, 0);
    clip->ReleaseSamples();
    EXPECT_TRUE(clip->loaded());
    EXPECT_FLOAT_EQ(clip->data()[0], 0.1f);

    // A file gone after the check plays silence, with an error.
    std::filesystem::copy_file(dir / "sounds" / "beep.wav", dir / "sounds" / "gone.wav");
    // GetClip reads the header while the file still exists, so the clip already has a length of 4
    // samples when the file is removed.
    const auto gone = catalog.GetClip("gone");
    std::filesystem::remove(dir / "sounds" / "gone.wav");
    // The silence keeps the length stated earlier, so a caller that sized its buffer from
    // samples() still gets that many.
    EXPECT_EQ(std::vector<float>(gone->data().begin(), gone->data().end()), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(log.ContainsPart("Sound 'gone'"));
    EXPECT_TRUE(log.ContainsPart("couldn't be decoded: cannot be read; playing silence."));
}

// The shipped sounds are Ogg Vorbis: a clip's length comes from the stream's last page before any decoding,
// and what is decoded has exactly that length. Broken or cut streams are refused with a reason, as silence.
TEST_F(AssetCatalogTest, OggClipsDecodeToTheirStatedLengthAndBrokenOnesAreRefused) {
    const std::filesystem::path shipped = std::filesystem::path(AssetCatalog::DefaultRoot()) / "sounds";
    std::ifstream in(shipped / "SE_Clear.ogg", std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checks that the file was really read, and that it is long enough for the 60-byte cut below
    // to be a true truncation.
    ASSERT_GT(ogg.size(), 4096u);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(ogg.data());
    const auto format = Engine::InspectOgg({begin, ogg.size()});
    ASSERT_TRUE(format);
    const auto decoded = Engine::DecodeOgg({begin, ogg.size()});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frequency, 44100);
    EXPECT_EQ(decoded->channels, 1);
    // One channel, so the sample count equals the frame count that InspectOgg found without
    // decoding.
    EXPECT_EQ(decoded->data.size(), static_cast<std::size_t>(format->frames));
    // Silence of the right length would pass the checks above; a peak over 0.3 shows real sound.
    EXPECT_GT(*std::max_element(decoded->data.begin(), decoded->data.end()), 0.3f);

    // A comment whose length no file can hold: stb_vorbis would allocate len + 1 bytes, which wraps to 0.
    std::string lying = ogg;
    // In Vorbis, a header packet starts with a type byte and the word "vorbis"; type 3 is the
    // comment header.
    const std::size_t comments = lying.find("\x03vorbis");
    ASSERT_NE(comments, std::string::npos);
    // Skips those 7 bytes to the vendor string's length, a 4-byte number. Overwriting it in place
    // keeps the file the same size, so everything after it stays where it was.
    const std::size_t vendor = comments + 7;
    lying.replace(vendor, 4, "\xff\xff\xff\xff");

    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "sounds");
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"lying_comment", lying},
        {"empty", ""},
        {"junk", "OggS" + std::string(200, 'x')},
        {"headers_cut", ogg.substr(0, 60)},
        {"wav_named_ogg", "RIFF....WAVEjunk"},
    };
    // Maps each name to its .ogg file for the catalog.
    std::ofstream manifest(dir / "sounds" / "manifest.json");
    manifest << R"({"sounds": [)";
    for (const auto& c : broken) {
        std::ofstream(dir / "sounds" / (std::string(c.name) + ".ogg"), std::ios::binary) << c.bytes;
        // The address comparison is true for the first array element alone, which gets no comma
        // before it.
        manifest << (&c == broken ? "" : ",") << R"({"name": ")" << c.name << R"(", "file": ")" << c.name << R"(.ogg"})";
    }
    manifest << "]}";
    // Closing writes out what the stream still buffers; without it the catalog could find an empty
    // or partial manifest.
    manifest.close();
    AssetCatalog catalog(dir.path());
    for (const auto& c : broken) {
        EXPECT_FALSE(Engine::InspectOgg({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()}))
            << c.name;
        const auto clip = catalog.GetClip(c.name);
        // The clip is dereferenced without a null check, so a refused file must still give a clip.
        // all_of is also true for an empty range, so this proves silence, not length.
        EXPECT_TRUE(std::all_of(clip->data().begin(), clip->data().end(), [](float v) { return v == 0; })) << c.name;
        EXPECT_TRUE(log.ContainsPart("Sound '" + std::string(c.name) + "' couldn't be loaded")) << c.name;
    }
}

TEST_F(AssetCatalogTest, MissingNamesGivePlaceholdersAndOneErrorEach) {
    AssetCatalog catalog(AssetCatalog::DefaultRoot());
    const Engine::Sprite a = catalog.GetSprite("no_such_picture");
    // Asked for twice on purpose: the count below must stay at 1, so a missing picture does not
    // fill the log when it is requested again and again.
    catalog.GetSprite("no_such_picture");
    EXPECT_EQ(a.name(), "no_such_picture");
    EXPECT_EQ(a.pixelSize(), (Engine::Vec2{128, 128}));
    // The placeholder is not backed by a file, so there is no path for it even though GetSprite
    // returned a sprite.
    EXPECT_FALSE(catalog.PicturePath("no_such_picture"));
    EXPECT_EQ(log.Count("Picture 'no_such_picture' not found; using a placeholder."), 1);

    const auto silent = catalog.GetClip("no_such_sound");
    catalog.GetClip("no_such_sound");
    ASSERT_NE(silent, nullptr);
    EXPECT_GT(silent->samples(), 0);
    EXPECT_EQ(log.Count("Sound 'no_such_sound' couldn't be loaded: not found; using silence."), 1);

    catalog.GetClip("../pictures/manifest");  // names cannot leave the sounds folder
    EXPECT_TRUE(log.ContainsPart("Sound '../pictures/manifest' couldn't be loaded: refused file name"));
}

TEST_F(AssetCatalogTest, MissingOrBrokenManifestLogsOnceAndNothingCrashes) {
    TestSupport::TempDir dir;
    AssetCatalog empty(dir.path());
    EXPECT_EQ(empty.GetSprite("tile_0").pixelSize(), (Engine::Vec2{128, 128}));
    empty.GetSprite("tile_1");
    // Three errors: one for the manifest, one for tile_0 and one for tile_1. The second lookup
    // must not report the manifest again.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 3u);  // the manifest once, then each name
    EXPECT_TRUE(log.ContainsPart("pictures/manifest.json cannot be read"));

    std::filesystem::create_directories(dir / "pictures");
    // One entry has a negative width and the other is a bare number instead of an object. Both
    // must be passed over without a crash, and "x" must not be registered.
    std::ofstream(dir / "pictures" / "manifest.json")
        << R"({"pictures": [{"name": "x", "file": "x.png", "width": -3}, 7]})";
    AssetCatalog broken(dir.path());
    EXPECT_FALSE(broken.HasSprite("x"));
    EXPECT_TRUE(log.ContainsPart("has a bad entry"));

    std::filesystem::create_directories(dir / "sounds");
    // Has the RIFF and WAVE tags but no valid chunk after them, so it gets past a check of the
    // tags and fails at the chunks.
    std::ofstream(dir / "sounds" / "beep.wav") << "RIFF....WAVEjunk";
    // No sounds manifest was written here, so the clip is found by its name. It keeps that name
    // even though its contents are refused.
    EXPECT_EQ(broken.GetClip("beep")->name(), "beep");
    EXPECT_TRUE(log.ContainsPart("Sound 'beep' couldn't be loaded"));
}

TEST_F(AssetCatalogTest, AFifoAtAManifestOrSoundPathIsRefusedWithoutBlocking) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "pictures");
    std::filesystem::create_directories(dir / "sounds");
    // Nobody ever writes to these: a blocking open would wait forever.
    ASSERT_EQ(mkfifo((dir / "pictures" / "manifest.json").c_str(), 0600), 0);
    // mkfifo returns 0 on success. The assertion matters: without the pipe this would be a plain
    // missing file and the test would prove nothing about blocking.
    ASSERT_EQ(mkfifo((dir / "sounds" / "beep.wav").c_str(), 0600), 0);
    AssetCatalog catalog(dir.path());
    // Returning at all is half of the check. The outcome must match that of an unreadable
    // manifest: a placeholder of the usual size and a logged error.
    EXPECT_EQ(catalog.GetSprite("tile_0").pixelSize(), (Engine::Vec2{128, 128}));
    EXPECT_TRUE(log.ContainsPart("pictures/manifest.json cannot be read"));
    EXPECT_EQ(catalog.GetClip("beep")->name(), "beep");
    EXPECT_TRUE(log.ContainsPart("Sound 'beep' couldn't be loaded"));
}

}  // namespace
