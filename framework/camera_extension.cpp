#include "framework/camera_extension.h"

#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "framework/log_utils.h"

namespace Tavol::Framework {

std::shared_ptr<Engine::Texture> CaptureCamera(const Engine::Camera& camera, const Engine::RectF& rect) {
    Engine::RenderSystem* system = Engine::RenderSystem::Current();
    const int width = static_cast<int>(std::lround(rect.w));
    const int height = static_cast<int>(std::lround(rect.h));
    if (!system || width <= 0 || height <= 0 || width > Engine::kMaxBitmapSide || height > Engine::kMaxBitmapSide) {
        LogUtils::LogError("CaptureCamera: nothing to capture (no renderer, or an empty or oversized rect)");
        return nullptr;
    }
    const Engine::Bitmap frame = system->CaptureCamera(camera);
    if (frame.width <= 0 || frame.height <= 0) {
        LogUtils::LogError("CaptureCamera: the screen has no size; nothing captured");
        return nullptr;
    }
    // The frame's rows run top first; the rect is measured from the bottom.
    const int left = static_cast<int>(std::lround(rect.x));
    const int bottom = static_cast<int>(std::lround(rect.y));
    Engine::Bitmap picture(width, height, Engine::kBlack);
    for (int row = 0; row < height; ++row) {
        const int sourceRow = frame.height - 1 - (bottom + (height - 1 - row));
        if (sourceRow < 0 || sourceRow >= frame.height) continue;
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = left + column;
            if (sourceColumn < 0 || sourceColumn >= frame.width) continue;
            const uint8_t* from = frame.At(sourceColumn, sourceRow);
            uint8_t* to = picture.At(column, row);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;  // the picture has no alpha of its own
        }
    }
    return Engine::Texture::FromBitmap(std::move(picture), "CaptureCamera");
}

}  // namespace Tavol::Framework
