// A vehicle table or a dialogue file as the server may send it: the text
// replaces each of the five vehicle tables in turn (as CheckConfigDataFromWeb
// does) and is read as the story and role files; the tables are trimmed and
// checked, and every row is looked up as the garage would. A lookup may fail
// only with TruckConfigError, which the garage stops at its edge; any other
// escape, or undefined behaviour, is a crash.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "framework/json_utils.h"
#include "garage/story_func.h"
#include "garage/truck_func.h"
#include "garage/truck_queries.h"
#include "garage/truck_table_check.h"

namespace {

using namespace Tavol::Common;

template <typename F>
void Guarded(F&& lookup) {
    try {
        lookup();
    } catch (const TruckConfigError&) {
    }
}

void LookUpEverything(TruckFunc& func, const StoryFunc& stories) {
    const TruckTables tables = func.Tables();
    (void)CheckTruckTables(tables, stories);
    for (const auto& [truckId, region] : tables.region.data) {
        Guarded([&] { (void)TruckTextKeys(tables, stories, truckId); });
        Guarded([&] { (void)func.GetTruckCameraAreaData(truckId); });
        Guarded([&] { (void)func.GetTruckEnterWaitCameraDataByTruckId(truckId); });
        Guarded([&] { (void)func.GetTruckStepCountByTruckId(truckId); });
        (void)func.GetTotalNeedWrenchByTruckId(truckId);
        (void)GetCurRefitGroup(region.truckstep, nullptr, true);
    }
    for (const auto& [truckId, steps] : tables.step.data) {
        for (const auto& [stepId, step] : steps) {
            Guarded([&] { (void)func.GetStepDissolveParam(truckId, stepId); });
            Guarded([&] { (void)func.GetCameraDataByTruckIdAndStepId(truckId, stepId); });
        }
    }
    for (const auto& [truckId, colours] : tables.color.data) {
        for (const auto& [colourId, colour] : colours) {
            Guarded([&] { (void)func.GetTruckColorByTruckIdAndColorId(truckId, colourId); });
            Guarded([&] { (void)func.GetTruckColorEffectColorByTruckIdAndColorId(truckId, colourId); });
        }
    }
    for (const auto& [truckId, themes] : tables.theme.data) {
        for (const auto& [themeId, theme] : themes) {
            Guarded([&] { (void)func.GetThemColorByTruckIdAndThemeId(truckId, themeId); });
            for (const std::string& model : theme.relateModel)
                Guarded([&] { (void)func.GetTruckThemeTexturePath(truckId, themeId, model); });
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);
    TruckFunc& func = *TruckFunc::Instance();
    StoryFunc& stories = StoryFunc::instance();

    StoryConfigData story;
    RoleConfigData role;
    const bool storyRead = Tavol::Framework::JsonUtils::FormJson(text, story);
    const bool roleRead = Tavol::Framework::JsonUtils::FormJson(text, role);
    if (storyRead || roleRead) {
        stories.RefreshConfigData();
        StoryConfigData keptStory = storyRead ? story : stories.StoryConfig();
        RoleConfigData keptRole = roleRead ? role : stories.RoleConfig();
        stories.SetConfig(std::move(keptStory), std::move(keptRole));
        func.RefreshDataIntegrity();
        LookUpEverything(func, stories);
        stories.RefreshConfigData();
    }
    for (std::string_view name : {TruckFunc::TRUCKSTEPCONFIG, TruckFunc::TRUCKREGION, TruckFunc::TRUCKPART,
                                  TruckFunc::TRUCKTHEME, TruckFunc::TRUCKCOLOR}) {
        func.RefreshConfigData();
        func.CheckConfigDataFromWeb(name, text);
        LookUpEverything(func, stories);
    }
    return 0;
}
