#pragma once
// An RGBA8 picture in memory, top row first, and the PNG codec around it.
// Textures are made from bitmaps and screenshots come back as bitmaps.
// Decoding refuses corrupt or oversized input with a logged error; saving
// writes through a temporary file so a crash never leaves half a PNG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace Engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, row 0 is the top row

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = kClear);

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel access by column x and row y counted from the top; no bounds check.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Largest side accepted from a PNG, so a hostile header cannot ask for gigabytes.
inline constexpr int kMaxBitmapSide = 8192;

// Decodes PNG (or any format stb_image knows) bytes into RGBA. `what` names the
// source in the log line. Nullopt on corrupt, empty or oversized input.
std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string_view what = "image");
// The same with a tighter limit on either side (downloads from the network).
std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string_view what, int maxSide);
std::optional<Bitmap> LoadImageFile(const std::filesystem::path& path);

// PNG bytes of the bitmap; empty on failure.
std::string EncodePng(const Bitmap& bitmap);
// Writes the bitmap as a PNG file atomically. False (logged) on failure.
bool SavePng(const Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace Engine
