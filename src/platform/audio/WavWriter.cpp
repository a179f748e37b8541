/*
 * Streams float samples to disk as 16-bit PCM behind a 44-byte header. Open writes that header
 * first to reserve its place, Write appends samples and counts frames, and Close goes back to
 * rewrite the header with the final sizes. Once closed, further writes are ignored.
 */
#include "platform/audio/WavWriter.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
// WAV fields are little-endian; splitting the value by shifts gives that order on any host.
void Put16(std::ofstream& o, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void Put32(std::ofstream& o, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    o.write(b, 4);
}
} // namespace

WavWriter::WavWriter(std::string path, int sampleRate, int channels)
    : path_(std::move(path)), sampleRate_(sampleRate), channels_(channels) {
}

std::unique_ptr<WavWriter> WavWriter::Open(const std::string& path, int sampleRate, int channels,
                                           std::string* error) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        if (error) *error = path + ": a WAV file needs a positive rate and 1 or 2 channels";
        return nullptr;
    }
    std::unique_ptr<WavWriter> w(new WavWriter(path, sampleRate, channels));
    w->out_.open(path, std::ios::binary | std::ios::trunc);
    if (!w->out_) {
        if (error) *error = path + ": cannot create the file";
        return nullptr;
    }
    w->WriteHeader();
    return w;
}

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::WriteHeader() {
    // The cap leaves room for the 36 added below, so the RIFF size cannot wrap in 32 bits. One
    // second of stereo at 48000 Hz is 48000 * 2 * 2 = 192000 bytes.
    const auto data = static_cast<uint32_t>(std::min<int64_t>(frames_ * channels_ * 2, 0xffffffffLL - 36));
    out_.seekp(0);
    out_.write("RIFF", 4);
    Put32(out_, 36 + data);
    out_.write("WAVEfmt ", 8);
    Put32(out_, 16);
    Put16(out_, 1); // PCM
    Put16(out_, static_cast<uint16_t>(channels_));
    Put32(out_, static_cast<uint32_t>(sampleRate_));
    Put32(out_, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(out_, static_cast<uint16_t>(channels_ * 2));
    Put16(out_, 16);
    out_.write("data", 4);
    Put32(out_, data);
}

void WavWriter::Write(const float* samples, int frames) {
    if (closed_ || frames <= 0) return;
    std::vector<char> bytes(static_cast<size_t>(frames * channels_) * 2);
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
        bytes[2 * i] = static_cast<char>(v & 0xff);
        bytes[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    frames_ += frames;
}

// Only the first call does the work, so the destructor can call this after an explicit Close.
bool WavWriter::Close(std::string* error) {
    if (closed_) return true;
    closed_ = true;
    WriteHeader();
    out_.close();
    // Stream errors stick, so a write that failed earlier is reported here too.
    if (!out_) {
        if (error) *error = path_ + ": cannot finish writing the file";
        return false;
    }
    return true;
}

} // namespace platform
