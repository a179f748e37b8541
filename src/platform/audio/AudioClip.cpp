/*
 * Turns WAV bytes into float samples and checks the shape of every clip. LoadWav reads the whole
 * file and passes it to FromWav, which walks the chunks in order: the fmt chunk must come first to
 * say how the samples are stored, and the first data chunk yields the clip. Parsing errors go
 * through Fail as runtime errors prefixed with the file's name, while the constructor reports bad
 * arguments as std::invalid_argument.
 */
#include "platform/audio/AudioClip.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {
    // The channel count is checked first because the frame check below divides by it.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels_) +
                                    " channels (1 or 2 expected)");
    if (frequency_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate " + std::to_string(frequency_));
    if (data_.size() % static_cast<size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip '" + name_ +
                                    "': sample count is not a whole number of frames");
}

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian; building them byte by byte works on any host and at any
// alignment.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw std::runtime_error(file + ": " + what);
}

struct Format {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
};

// Returns only formats the sample loop can decode, so callers can rely on 1 or 2 channels and on
// 16 or 32 bits.
Format ReadFormat(const uint8_t* p, uint32_t size, const std::string& file) {
    if (size < 16) Fail(file, "fmt chunk of " + std::to_string(size) + " bytes is too short");
    Format f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The tag occupies bytes 24 and 25, so 26 bytes are enough to read it.
        if (size < 26) Fail(file, "extensible fmt chunk is too short");
        f.tag = U16(p + 24); // the sub-format's first two bytes hold the plain format tag
    }
    if (f.channels != 1 && f.channels != 2)
        Fail(file, std::to_string(f.channels) + " channels (mono or stereo expected)");
    // The upper bound also keeps the rate within int for the later cast.
    if (f.rate == 0 || f.rate > 384000) Fail(file, "sample rate " + std::to_string(f.rate) + " Hz");
    bool pcm16 = f.tag == kFormatPcm && f.bits == 16;
    bool float32 = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm16 && !float32)
        Fail(file, "sample format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                       " bits (16-bit PCM or 32-bit float expected)");
    return f;
}

} // namespace

AudioClipRef AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& name) {
    const uint8_t* b = bytes.data();
    size_t n = bytes.size();
    // The RIFF size field in bytes 4 to 7 is not consulted; the span's own length sets the bounds.
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        Fail(name, "not a WAV file (no RIFF/WAVE header)");
    Format fmt;
    bool haveFormat = false;
    // A chunk header takes 8 bytes, so a shorter tail is ignored.
    for (size_t at = 12; at + 8 <= n;) {
        const uint8_t* chunk = b + at;
        uint32_t size = U32(chunk + 4);
        size_t body = at + 8;
        // Compared with what remains, not by adding size to body, so a huge claimed size cannot
        // wrap around. The loop condition guarantees body <= n.
        if (size > n - body)
            Fail(name, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' claims " +
                           std::to_string(size) + " bytes but only " + std::to_string(n - body) + " remain");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt = ReadFormat(b + body, size, name);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail(name, "data chunk before the fmt chunk");
            size_t bytesPerSample = fmt.bits / 8u;
            // Cannot be zero after ReadFormat. For 16-bit stereo it is 2 * 2 = 4, so a data chunk
            // of 10 bytes is refused.
            size_t frameBytes = bytesPerSample * fmt.channels;
            if (size % frameBytes != 0)
                Fail(name,
                     "data chunk of " + std::to_string(size) + " bytes is not a whole number of frames");
            size_t count = size / bytesPerSample;
            std::vector<float> samples(count);
            const uint8_t* s = b + body;
            for (size_t i = 0; i < count; ++i, s += bytesPerSample) {
                if (fmt.tag == kFormatPcm) {
                    // The cast to int16_t restores the sign: 0x8000 becomes -32768 and then -1.0,
                    // while the largest value, 32767, ends just under 1.
                    samples[i] = static_cast<float>(static_cast<int16_t>(U16(s))) / 32768.0f;
                } else {
                    uint32_t bits = U32(s);
                    float v;
                    // Copies the bit pattern into the float; a cast would convert the integer's
                    // value instead.
                    std::memcpy(&v, &bits, sizeof v);
                    samples[i] = v;
                }
            }
            // Returning here leaves later chunks unread. An empty data chunk gives a clip of zero
            // frames.
            return std::make_shared<const AudioClip>(name, std::move(samples), fmt.channels,
                                                     static_cast<int>(fmt.rate));
        }
        // A chunk of 5 bytes takes up 6. If the pad byte is absent at the end of the file, at
        // lands past n and the loop stops.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    Fail(name, haveFormat ? "no data chunk" : "no fmt chunk");
}

AudioClipRef AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail(path, "read error");
    return FromWav(bytes, path);
}

} // namespace platform
