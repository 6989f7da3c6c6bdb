#pragma once
// Colours from HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex,
// either case) or a colour name ("red", "orange", "grey" ...). Text that is
// none of these gives opaque black.
#include <string_view>

#include "engine/render/render_types.h"

namespace Tavol::Framework {

Engine::Color HtmlStringToColor(std::string_view text);

}  // namespace Tavol::Framework
