#pragma once
// Small PCM WAV files made in memory, for the audio tests: `seconds` of a
// square wave, 8-bit mono (16-bit when asked) at a low rate so they stay tiny.
#include <cstdint>
#include <string>

namespace Tavol::Testing {

inline std::string WavBytes(double seconds, int sampleRate = 8000, int bitsPerSample = 8, int channels = 1) {
    const int bytesPerSample = bitsPerSample / 8;
    const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate + 0.5);
    const uint32_t dataBytes = frames * bytesPerSample * channels;
    std::string out;
    auto put = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "RIFF";
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(sampleRate, 4);
    put(sampleRate * bytesPerSample * channels, 4);
    put(bytesPerSample * channels, 2);
    put(bitsPerSample, 2);
    out += "data";
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames * channels; ++i) {
        const bool high = (i / 8) % 2 == 0;
        if (bytesPerSample == 1) {
            out.push_back(static_cast<char>(high ? 0xC0 : 0x40));
        } else {
            put(high ? 0x2000 : 0xE000, 2);
        }
    }
    return out;
}

}  // namespace Tavol::Testing
