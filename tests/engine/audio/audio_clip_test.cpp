// WAV decoding (sample formats, chunk walking, damaged files) and the content
// loader over the committed sounds.
#include <filesystem>
#include <ostream>

#include <gmock/gmock.h>

#include "tests/engine/audio/audio_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Builds WAV files byte by byte in memory and checks what AudioClip decodes or refuses, then runs
// the content loader over the sounds on disk. The builders nest: fmtBody turns a Fmt into a format
// chunk's body, chunk puts an id and a size before a body, and wav wraps the chunks in a RIFF
// header. All numbers go through put16 and put32, which append the low byte first as RIFF wants,
// so 0x1234 becomes 34 12.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// `claimed` lets the header state a size other than the body's; SIZE_MAX stands for the true size.
void chunk(Bytes& b, const char* id, const Bytes& body, std::size_t claimed = SIZE_MAX) {
    b.insert(b.end(), id, id + 4);
    put32(b, static_cast<uint32_t>(claimed == SIZE_MAX ? body.size() : claimed));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the size written above, so
    // a reader has to step over it by itself.
    if (body.size() % 2) b.push_back(0);
}

// The cases fill this by position, as in {1, 2, 8000, 16}, so the order of the fields matters.
struct Fmt {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: what the format says
    bool extensible = false;
};

Bytes fmtBody(const Fmt& f) {
    Bytes b;
    // Whole bytes per sample times channels: 16-bit stereo gives 4. The division rounds down, so
    // 12 bits count as 1 byte and 4 bits as 0.
    uint16_t align = f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign) : f.channels * (f.bits / 8);
    put16(b, f.extensible ? 0xFFFE : f.format);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.rate * align);
    put16(b, align);
    put16(b, f.bits);
    // The extensible form adds 24 bytes to the plain 16: the extension's size (22), the valid
    // bits, a channel mask, and a 16-byte sub-format that holds the real format code.
    if (f.extensible) {
        put16(b, 22);
        put16(b, f.bits);
        put32(b, 0);
        put16(b, f.format);  // the sub-format's first two bytes
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    return b;
}

// Leaving out a chunk or passing a false `dataClaim` makes the damaged files. Only the data
// chunk's header takes the claim; the RIFF size stays true to the bytes.
Bytes wav(const Fmt& f, const Bytes& data, bool withFmt = true, bool withData = true, std::size_t dataClaim = SIZE_MAX) {
    Bytes body = {'W', 'A', 'V', 'E'};
    chunk(body, "LIST", {'x', 'y', 'z'});  // odd size: padded, and skipped
    if (withFmt) chunk(body, "fmt ", fmtBody(f));
    if (withData) chunk(body, "data", data, dataClaim);
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts "WAVE" and the chunks, but not the 8 bytes of the id and the size
    // itself.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes floats(std::initializer_list<float> v) {
    Bytes b;
    for (float f : v) {
        uint32_t u;
        // Copies the bit pattern, so NaN reaches the decoder unchanged.
        std::memcpy(&u, &f, 4);
        put32(b, u);
    }
    return b;
}

// `samples` holds the expected output with the channels interleaved, so its size is frames times
// channels.
struct DecodeCase {
    const char* name;
    Fmt fmt;
    Bytes data;
    std::vector<int16_t> samples;
    int channels;
    // Test listings name the case rather than dumping its bytes.
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class Wav : public AudioTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Wav, DecodesToSixteenBitSamples) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::fromWav(wav(c.fmt, c.data), "t", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_THAT(std::vector<int16_t>(clip->samples().begin(), clip->samples().end()), ElementsAreArray(c.samples));
    // The integer division turns samples into frames: two stereo samples are one frame, 1/8000 s.
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.samples.size() / c.channels) / 8000);
}

// 8-bit samples are unsigned around 0x80, so 0xFF becomes (255 - 128) * 256 = 32512. The 24 and
// 32-bit cases keep the top two bytes: AA 34 12 gives 0x1234. Floats scale by 32767 after
// clamping, so -2 ends at -32767 and not -32768. In the last case 6 bytes at 4 a frame make one
// frame, and the third sample goes.
INSTANTIATE_TEST_SUITE_P(
    Formats, Wav,
    ::testing::Values(
        DecodeCase{"Pcm8", {1, 1, 8000, 8}, {0x00, 0x80, 0xFF}, {-32768, 0, 32512}, 1},
        DecodeCase{"Pcm16Stereo", {1, 2, 8000, 16}, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F},
                   {1, -1, -32768, 32767}, 2},
        DecodeCase{"Pcm24", {1, 1, 8000, 24}, {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}, 1},
        DecodeCase{"Pcm32", {1, 1, 8000, 32}, {0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}, {0x1234, -1}, 1},
        DecodeCase{"Float32ClampsAndZeroesNaN", {3, 1, 8000, 32}, floats({0.5f, -2.f, NAN}), {16384, -32767, 0}, 1},
        DecodeCase{"ExtensiblePcm16", {1, 1, 8000, 16, -1, true}, {0x10, 0x00}, {16}, 1},
        DecodeCase{"PartialFrameDropped", {1, 2, 8000, 16}, {1, 0, 2, 0, 3, 0}, {1, 2}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Some files break more than one rule, so the expected text also fixes which reason is given: the
// 4-bit case has a block size of 0, yet the format is what gets named. The last case claims 2
// bytes where two 16-bit channels need 4.
TEST_F(AudioTest, BrokenWavFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"Empty", {}, "not a RIFF/WAVE file"},
        {"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        {"NoFormat", wav({}, {0, 0}, /*withFmt=*/false), "no format chunk"},
        {"NoData", wav({}, {}, true, /*withData=*/false), "no data chunk"},
        {"Adpcm", wav({2, 1, 8000, 4}, {0, 0}), "unsupported sample format 2"},
        {"TwelveBits", wav({1, 1, 8000, 12}, {0, 0}), "unsupported sample size of 12 bits"},
        {"Float64", wav({3, 1, 8000, 64}, Bytes(8)), "unsupported sample size of 64 bits"},
        {"NoChannels", wav({1, 0, 8000, 16}, {0, 0}), "unsupported channel count 0"},
        {"RateTooLow", wav({1, 1, 500, 16}, {0, 0}), "unsupported sample rate 500"},
        {"BlockAlignWrong", wav({1, 2, 8000, 16, 2}, {0, 0, 0, 0}), "block size 2 does not match"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(c.bytes, "t", error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.says)) << c.name;
    }
}

TEST_F(AudioTest, CutShortDataPlaysWhatIsThereWithAWarning) {
    // The header claims 2000 bytes but 6 follow, which is 3 frames of 16-bit mono.
    Bytes bytes = wav({}, {1, 0, 2, 0, 3, 0}, true, true, /*dataClaim=*/2000);
    std::string error;
    auto clip = AudioClip::fromWav(bytes, "cut", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_EQ(log.count("clip 'cut' is cut short"), 1);
}

TEST_F(AudioTest, TheCommittedSoundsAllLoad) {
    const std::string dir = std::string(GLB_SOURCE_DIR) + "/content/sounds";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        ++files;
        const std::string stem = e.path().stem().string();
        auto clip = loadClip("sounds/" + stem);
        ASSERT_TRUE(clip) << stem;
        EXPECT_EQ(clip->name(), stem);
        EXPECT_GT(clip->length(), 0.02) << stem;
        EXPECT_LE(clip->length(), 10.0) << stem;
        // Compares pointers: the path with its extension must give the very clip already loaded
        // without it.
        EXPECT_EQ(loadClip("sounds/" + stem + ".wav"), clip) << "one clip per file";
    }
    // Without a minimum count, an empty folder would let the loop pass with nothing checked.
    EXPECT_GE(files, 8);
    EXPECT_NEAR(loadClip("sounds/menu_music")->length(), 8.0, 1e-9);  // a whole number of bars: loops cleanly
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioTest, AMissingSoundIsALoggedErrorAndNoClip) {
    EXPECT_FALSE(loadClip("sounds/nothere"));
    EXPECT_FALSE(loadClip(""));
    EXPECT_EQ(log.count("cannot open clip"), 1);
    EXPECT_EQ(log.count("empty clip path"), 1);
    // This file exists and opens, so the failure comes from its contents and logs a different line
    // than the missing sound.
    EXPECT_FALSE(AudioClip::loadWav(std::string(GLB_SOURCE_DIR) + "/content/sounds/README.md"));
    EXPECT_EQ(log.count("not a RIFF/WAVE file"), 1);
}

}  // namespace
}  // namespace glb::test
