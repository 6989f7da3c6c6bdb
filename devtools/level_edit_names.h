#pragma once
// The short names the level editor's panel and its board/nail items share.
// Included only by the editor's own sources, inside Tavol::DevTools.
#include "devtools/editor_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "framework/log_utils.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/level_data.h"

namespace Tavol::DevTools::LevelEditNames {

using Engine::Color;
using Engine::GameObject;
using Engine::PointerEventData;
using Engine::PointerEventType;
using Tavol::Framework::LogUtils;
using namespace EditorWidgets;
namespace BT = Tavol::Common::BoardTemplates;
using Common::GameNailData;
using Common::NailExternalType;
using Common::NailType;

}  // namespace Tavol::DevTools::LevelEditNames
