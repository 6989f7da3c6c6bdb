/*
 * Converts between encoded pictures and RGBA8 bitmaps through stb. Loading reads the file, checks
 * the size in the header and only then decodes the pixels; saving encodes the whole PNG in memory
 * before the file is written. Failures are logged where they are found and reach the caller as
 * nullopt, an empty string or false.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

// The codecs are compiled static into this file so that another part of the
// game may carry its own copy of stb without clashing symbols. Their warnings
// are not ours to fix; they stay off to the end of the file because unused
// static functions are reported there.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace Engine {

namespace {
uint8_t ToByte(float v) {
    // Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    // Uses the members, already clamped to 0, not the raw arguments. The cast makes the product a
    // size_t, so it is not computed in int.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, pixels.begin() + i);
}

std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string_view what) {
    return DecodeImage(bytes, what, kMaxBitmapSide);
}

std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string_view what, int maxSide) {
    // A caller can tighten the limit but not lift it: 20000 becomes 8192, and 0 becomes 1.
    maxSide = std::clamp(maxSide, 1, kMaxBitmapSide);
    // stb takes the length as an int, so a longer buffer could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        LogError("image '" + std::string(what) + "': no data to decode");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Reads the dimensions without decoding, so an oversized picture is refused before its pixel
    // buffer is allocated. At the full 8192 x 8192 that buffer takes 256 MiB.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        LogError("image '" + std::string(what) + "' is not a readable picture: " + stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        LogError("image '" + std::string(what) + "' is " + std::to_string(w) + "x" + std::to_string(h) +
                 ", beyond the " + std::to_string(maxSide) + " pixel limit");
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; comp still receives the file's own
    // channel count.
    stbi_uc* decoded = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!decoded) {
        LogError("image '" + std::string(what) + "' could not be decoded: " + stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap out;
    out.width = w;
    out.height = h;
    // The pixels are copied because the decoded buffer belongs to stb and has to go back through
    // stbi_image_free.
    out.pixels.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    return out;
}

std::optional<Bitmap> LoadImageFile(const std::filesystem::path& path) {
    auto bytes = Files::ReadFile(path);
    if (!bytes) {
        LogError("image file '" + path.string() + "' could not be read");
        return std::nullopt;
    }
    return DecodeImage(*bytes, path.string());
}

std::string EncodePng(const Bitmap& bitmap) {
    std::string out;
    // The writer trusts the dimensions and reads width * height * 4 bytes, so a shorter vector
    // would be read past its end.
    if (bitmap.Empty() || bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4) {
        LogError("cannot encode an empty or inconsistent bitmap as PNG");
        return out;
    }
    // Appends, because the encoder may deliver its output in several pieces; ctx is the string
    // passed as &out.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &out, bitmap.width, bitmap.height, 4, bitmap.pixels.data(),
                                bitmap.width * 4)) {
        LogError("PNG encoding failed");
        // Callers recognise failure by an empty string, so partial output must not remain.
        out.clear();
    }
    return out;
}

bool SavePng(const Bitmap& bitmap, const std::filesystem::path& path) {
    std::string png = EncodePng(bitmap);
    // EncodePng has already logged the reason.
    if (png.empty()) return false;
    std::string error;
    if (!Files::WriteFileAtomic(path, png, error)) {
        LogError("could not save PNG '" + path.string() + "': " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
