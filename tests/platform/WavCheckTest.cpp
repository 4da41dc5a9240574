// The game's check of a WAV file before SDL converts it: what the mixer takes, what it
// refuses and why, in one line's words.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "platform/WavCheck.h"

namespace {
const MixerDevice kDevice{44100, 2, 2};   // what the mixer opens: 16-bit stereo

// Writes the low `size` bytes of value, lowest first, and drops the rest: 22050 (0x5622) in four
// bytes gives 22 56 00 00.
void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

struct WavLayout {
    std::uint32_t rate = 22050;
    int channels = 1;
    int bits = 16;
    std::uint32_t dataBytes = 64;
    // Kept apart from dataBytes so that a header can claim more than the file holds. A case that
    // changes only the real length must set both.
    std::uint32_t claimedDataBytes = 64;   ///< what the data chunk's header says
    bool withData = true;
};

std::string wavFile(const WavLayout& layout) {
    std::string bytes = "RIFF";
    putLittleEndian(bytes, 36 + layout.dataBytes, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);   // PCM
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.channels), 2);
    putLittleEndian(bytes, layout.rate, 4);
    // Bytes in one frame across all channels: 24-bit stereo gives 2 * 24 / 8 = 6, so that case's
    // 60 data bytes are ten whole frames.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(layout.channels * layout.bits / 8);
    putLittleEndian(bytes, layout.rate * blockAlign, 4);
    putLittleEndian(bytes, blockAlign, 2);
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.bits), 2);
    bytes += "LIST";   // a chunk the check steps over
    putLittleEndian(bytes, 3, 4);
    // RIFF chunks start on even offsets, and the pad byte is not counted in the size of 3. A
    // reader that skipped only three bytes would take "xdat" for the next chunk's name.
    bytes += std::string(4, 'x');   // three bytes and the pad byte
    if (!layout.withData) return bytes;
    bytes += "data";
    putLittleEndian(bytes, layout.claimedDataBytes, 4);
    bytes += std::string(layout.dataBytes, '\x7f');
    return bytes;
}

// Views the string without copying it, so the string must outlive the span.
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

TEST(WavCheck, TakesWhatTheMixerTakesAndRefusesTheRestInWords) {
    // The limits worked out: 400000 bytes of 8-bit mono at 8000 Hz last 50 s, which at 44100 Hz
    // with 4 bytes a frame makes 8820000. The rate 0x80001f40 is 2^31 + 8000, so losing its top
    // bit would make it look acceptable. The cut at 30 bytes leaves 10 of the format chunk's 16,
    // after 12 bytes of RIFF header and 8 of chunk header.
    const struct {
        const char* what;
        std::string file;
        const char* problem;   ///< empty: taken
    } cases[] = {
        {"16-bit mono at 22.05 kHz", wavFile({}), ""},
        {"24-bit stereo at 192 kHz", wavFile({.rate = 192000, .channels = 2, .bits = 24, .dataBytes = 60,
                                              .claimedDataBytes = 60}),
         ""},
        {"1 Hz", wavFile({.rate = 1, .bits = 8}), "1 Hz, where the mixer takes 8000 to 192000"},
        {"1000 Hz", wavFile({.rate = 1000, .bits = 8}), "1000 Hz, where the mixer takes 8000 to 192000"},
        {"a rate past 2^31", wavFile({.rate = 0x80001f40}), "2147491648 Hz, where the mixer takes 8000 to 192000"},
        {"5 channels", wavFile({.channels = 5, .dataBytes = 60, .claimedDataBytes = 60}),
         "5 channels, where the mixer takes 1 or 2"},
        {"64-bit samples", wavFile({.bits = 64}), "64 bits a sample, where the mixer takes 8, 16, 24 or 32"},
        {"a huge claimed size", wavFile({.claimedDataBytes = 0xffffffff}),
         "its data claims 4294967295 bytes, the file holds 64"},
        {"too long once converted", wavFile({.rate = 8000, .bits = 8, .dataBytes = 400000, .claimedDataBytes = 400000}),
         "8820000 bytes once converted, more than a sound may take"},
        {"no data chunk", wavFile({.withData = false}), "it has no data chunk"},
        {"not RIFF", "RIFX" + wavFile({}).substr(4), "it is not a RIFF WAVE file"},
        {"a cut format chunk", wavFile({}).substr(0, 30), "its format chunk is short"},
        {"nothing", "", "it is not a RIFF WAVE file"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a taken file must leave it empty and no earlier refusal can show
        // through.
        std::string problem;
        const auto format = checkWav(asBytes(c.file), kDevice, problem);
        EXPECT_EQ(format.has_value(), *c.problem == '\0') << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST(WavCheck, EveryShippedSoundIsTaken) {
    const std::filesystem::path data = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened gives an empty string, which the check refuses, so the test fails.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string problem;
        EXPECT_TRUE(checkWav(asBytes(bytes), kDevice, problem)) << entry.path() << ": " << problem;
    }
}
