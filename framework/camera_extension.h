#pragma once
// Pictures of what one camera sees.
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace Tavol::Framework {

// Draws the camera now (Engine::RenderSystem::CaptureCamera) and answers the
// rect of the picture, in screen pixels with (0, 0) at the lower left, as a
// new opaque texture of the rect's size (the part of the rect off the screen
// is black). Null, logged, when nothing renders (no render system, a
// zero-sized screen or rect).
std::shared_ptr<Engine::Texture> CaptureCamera(const Engine::Camera& camera, const Engine::RectF& rect);

}  // namespace Tavol::Framework
