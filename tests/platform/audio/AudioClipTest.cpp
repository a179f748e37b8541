/*
 * Builds WAV files in memory byte by byte, hands them to AudioClip directly or through a file on
 * disk, and checks the decoded samples, the properties of the clip and the text of the errors. A
 * test sets the fields of a Wav, fills its data with Pcm16 or Float32, and only then calls
 * Bytes(), which derives the chunk sizes from those fields. Broken files are made the same way, by
 * changing one field or cutting the finished bytes, and ErrorOf turns the exception into text that
 * can be searched.
 */
#include "platform/audio/AudioClip.h"
#include "support/TempFolder.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

using namespace platform;

namespace {

// Low byte first, since RIFF numbers are little-endian: 0xFFFE is written as FE FF.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file written field by field, as a recorder would.
struct Wav {
    // The defaults describe a valid mono 16-bit PCM file, so a test changes only what it is about.
    // In a WAV file format 1 means PCM and 3 means float.
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 48000;
    bool extensible = false;
    std::vector<uint8_t> data;
    bool extraChunk = false; // an odd-sized chunk before the data, padded as the format says

    std::vector<uint8_t> Bytes() const {
        // The body is put together first because the RIFF size written before it counts everything
        // after that size field, the WAVE tag included.
        std::vector<uint8_t> body;
        PutTag(body, "WAVE");
        PutTag(body, "fmt ");
        // The extension adds 24 bytes to the plain 16: its 2-byte size field and the 22 bytes
        // which that field announces.
        Put32(body, extensible ? 40 : 16);
        Put16(body, extensible ? 0xFFFE : format);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * channels * bits / 8);
        Put16(body, static_cast<uint16_t>(channels * bits / 8));
        Put16(body, bits);
        if (extensible) {
            Put16(body, 22);                    // extension size
            Put16(body, bits);                  // valid bits
            // Speaker bits: 3 is front left plus front right, 4 is front centre alone.
            Put32(body, channels == 2 ? 3 : 4); // speaker mask
            Put16(body, format);                // sub-format GUID, first two bytes
            for (int i = 0; i < 14; ++i)
                body.push_back(0);
        }
        if (extraChunk) {
            PutTag(body, "LIST");
            // The size leaves out the padding byte. A reader that steps on by 3 instead of 4 lands
            // on the padding and misses the data tag.
            Put32(body, 3);
            body.insert(body.end(), {'a', 'b', 'c', 0});
        }
        PutTag(body, "data");
        Put32(body, static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        std::vector<uint8_t> file;
        PutTag(file, "RIFF");
        Put32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> v) {
    std::vector<uint8_t> b;
    for (int16_t s : v)
        Put16(b, static_cast<uint16_t>(s));
    return b;
}
std::vector<uint8_t> Float32(std::initializer_list<float> v) {
    std::vector<uint8_t> b;
    for (float s : v) {
        uint32_t bits;
        std::memcpy(&bits, &s, 4);
        Put32(b, bits);
    }
    return b;
}

// Only runtime_error is caught, so an exception of another type fails the test by itself.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        AudioClip::FromWav(bytes, "sounds/bad.wav");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(AudioClipWav, RoundTripOfAFileOnDisk) {
    Wav w;
    // Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives exactly -1, while 32767
    // stays just below 1.
    w.data = Pcm16({0, 16384, -32768, 32767, -16384});
    w.rate = 22050;
    TempFolder dir;
    auto path = dir.path / "clip.wav";
    {
        // The inner scope closes the stream, so the bytes are on disk before LoadWav opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        auto bytes = w.Bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    AudioClipRef clip = AudioClip::LoadWav(path.string());
    ASSERT_EQ(clip->frames(), 5);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 5.0f / 22050.0f);
    const float expected[] = {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -0.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(clip->Sample(i, 0), expected[i]) << i;
    // Mono reads the same on both channels.
    EXPECT_FLOAT_EQ(clip->Sample(1, 1), 0.5f);
}

TEST(AudioClipWav, FloatStereoExtensibleAndPaddedChunks) {
    Wav w;
    // With extensible set, the 3 goes into the sub-format and the format field itself holds
    // 0xFFFE, so the reader has to look in the extension to find float samples.
    w.format = 3;
    w.bits = 32;
    w.channels = 2;
    w.extensible = true;
    w.extraChunk = true;
    w.data = Float32({0.25f, -0.75f, 1.0f, 0.0f});
    AudioClipRef clip = AudioClip::FromWav(w.Bytes(), "stereo.wav");
    ASSERT_EQ(clip->frames(), 2);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), -0.75f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 1.0f);
}

TEST(AudioClipWav, BadFilesGiveAMessageNamingTheFileAndTheFault) {
    // Starts from a valid file with 8 bytes of data and applies one change, so each case has a
    // single fault to report.
    auto make = [](auto change) {
        Wav w;
        w.data = Pcm16({1, 2, 3, 4});
        change(w);
        return w.Bytes();
    };
    std::vector<uint8_t> truncated = make([](Wav&) {});
    // The data header still says 8 bytes, but cutting 3 leaves 5.
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> noData = make([](Wav&) {});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt content make 36.
    noData.resize(36); // RIFF header and fmt chunk only
    std::vector<uint8_t> notRiff = make([](Wav&) {});
    std::memcpy(notRiff.data(), "RIFX", 4);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not a WAV file"},
        {"other header", notRiff, "not a WAV file"},
        {"8-bit", make([](Wav& w) { w.bits = 8; }), "16-bit PCM or 32-bit float expected"},
        {"24-bit", make([](Wav& w) { w.bits = 24; }), "24 bits"},
        {"six channels", make([](Wav& w) { w.channels = 6; }), "6 channels"},
        {"rate 0", make([](Wav& w) { w.rate = 0; }), "sample rate 0"},
        {"truncated data", truncated, "claims 8 bytes but only 5 remain"},
        {"no data chunk", noData, "no data chunk"},
        {"half a frame", make([](Wav& w) { w.data.resize(3); }), "not a whole number of frames"},
    };
    for (const Case& c : cases) {
        std::string e = ErrorOf(c.bytes);
        EXPECT_NE(e.find("sounds/bad.wav: "), std::string::npos) << c.what << ": " << e;
        EXPECT_NE(e.find(c.message), std::string::npos) << c.what << ": " << e;
    }
}

TEST(AudioClipWav, MissingFileIsNamed) {
    try {
        AudioClip::LoadWav("/nonexistent/boom.wav");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/boom.wav: cannot open the file");
    }
}

TEST(AudioClip, RejectsImpossibleShapes) {
    // Three samples cannot be split into frames of two channels.
    EXPECT_THROW(AudioClip("x", {0, 0, 0}, 2), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", {0}, 3), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", {0}, 1, 0), std::invalid_argument);
}
