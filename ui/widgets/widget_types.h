#pragma once
// Makes the common widgets known to templates by their type names
// ("ScaleAniBtn", "MenuSafeArea", ...). Start-up calls it once, before the
// first template is built; calling it again replaces the same entries.
namespace Tavol::Common {

void RegisterCommonWidgetTypes();

}  // namespace Tavol::Common
