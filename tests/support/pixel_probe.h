#pragma once
// Reading a saved screenshot back: a pixel's colour, colours alike within a
// tolerance, and how many pixels of a box look like a colour. Pixels are
// counted from the top left, as the PNG stores them.
#include <cstdint>
#include <cstdlib>

#include "engine/render/bitmap.h"

namespace Tavol::Testing {

struct Rgb {
    int r, g, b;
};

class PixelProbe {
public:
    explicit PixelProbe(const Engine::Bitmap& shot) : mShot(shot) {}

    Rgb At(int x, int y) const {
        const uint8_t* p = mShot.At(x, y);
        return Rgb{p[0], p[1], p[2]};
    }
    // Every channel within tol of the other's.
    static bool Near(Rgb a, Rgb b, int tol) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Pixels of [x0, x1) x [y0, y1) within tol of colour.
    int Count(int x0, int y0, int x1, int y1, Rgb colour, int tol) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(At(x, y), colour, tol) ? 1 : 0;
        return n;
    }

private:
    const Engine::Bitmap& mShot;
};

}  // namespace Tavol::Testing
