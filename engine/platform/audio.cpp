/*
 * Keeps the one installed audio backend, numbers the clips and reads the format and data size of
 * WAV bytes. A NullAudioBackend serves until another backend is set and again whenever null is
 * passed, so Audio has an object to return. ReadWavInfo walks the chunks to fill a WavInfo, from
 * which Seconds works out the playing time.
 */
#include "engine/platform/audio.h"

#include <atomic>
#include <cstring>

#include "engine/backends/null_audio.h"

namespace Engine {
namespace {

std::atomic<uint32_t> gNextClipInstance{1};

std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}

// Does no bounds check, so the caller must know that `size` bytes exist at `at`. It works from the
// top byte down: 44 AC becomes 0xAC44 = 44100.
uint32_t ReadLe(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

AudioClip::AudioClip(std::string name, double length)
    : mName(std::move(name)), mLength(length), mInstanceId(gNextClipInstance.fetch_add(1)) {}

AudioBackend& Audio() { return *Installed(); }

void SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    // Destroys the previous backend, so a reference obtained earlier from Audio must not be used
    // afterwards.
    Installed() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

double WavInfo::Seconds() const {
    // 44100 Hz with 2 channels of 16 bits is 176400 bytes per second, so 352800 data bytes last 2
    // seconds.
    const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0.0;
}

std::optional<WavInfo> ReadWavInfo(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    // Chunks: 4-byte id, 4-byte size, the body padded to an even length.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = ReadLe(bytes, at + 4, 4);
        const size_t body = at + 8;
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) return std::nullopt;
            const uint32_t format = ReadLe(bytes, body, 2);
            info.channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
            info.sampleRate = static_cast<int>(ReadLe(bytes, body + 4, 4));
            info.bitsPerSample = static_cast<int>(ReadLe(bytes, body + 14, 2));
            const bool pcm = format == 1 || format == 3 || format == 0xFFFE;
            if (!pcm || info.channels < 1 || info.channels > 8 || info.sampleRate < 1000 ||
                info.sampleRate > 384000 || (info.bitsPerSample != 8 && info.bitsPerSample != 16 &&
                                             info.bitsPerSample != 24 && info.bitsPerSample != 32))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // A truncated file counts only the samples it really holds.
            info.dataBytes = static_cast<uint32_t>(std::min<size_t>(size, available));
            return info;
        }
        if (size > available) return std::nullopt;
        // A chunk of 5 bytes is stepped over as 6. If the last pad byte is absent, `at` lands one
        // past the end and the loop condition stops the walk.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

}  // namespace Engine
