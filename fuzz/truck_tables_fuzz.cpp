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
#include "garage/data/story_func.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_table_check.h"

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
    for (const auto& truckIdEntry : tables.region.data) {
        const auto& truckId = truckIdEntry.first;  // named, not bound: lambdas below capture it
        const auto& region = truckIdEntry.second;
        Guarded([&] { (void)TruckTextKeys(tables, stories, truckId); });
        Guarded([&] { (void)func.GetTruckCameraAreaData(truckId); });
        Guarded([&] { (void)func.GetTruckEnterWaitCameraDataByTruckId(truckId); });
        Guarded([&] { (void)func.GetTruckStepCountByTruckId(truckId); });
        (void)func.GetTotalNeedWrenchByTruckId(truckId);
        (void)GetCurRefitGroup(region.truckstep, nullptr, true);
    }
    for (const auto& truckIdEntry : tables.step.data) {
        const auto& truckId = truckIdEntry.first;  // named, not bound: lambdas below capture it
        const auto& steps = truckIdEntry.second;
        for (const auto& stepIdEntry : steps) {
            const auto& stepId = stepIdEntry.first;  // named, not bound: lambdas below capture it
            Guarded([&] { (void)func.GetStepDissolveParam(truckId, stepId); });
            Guarded([&] { (void)func.GetCameraDataByTruckIdAndStepId(truckId, stepId); });
        }
    }
    for (const auto& truckIdEntry : tables.color.data) {
        const auto& truckId = truckIdEntry.first;  // named, not bound: lambdas below capture it
        const auto& colours = truckIdEntry.second;
        for (const auto& colourIdEntry : colours) {
            const auto& colourId = colourIdEntry.first;  // named, not bound: lambdas below capture it
            Guarded([&] { (void)func.GetTruckColorByTruckIdAndColorId(truckId, colourId); });
            Guarded([&] { (void)func.GetTruckColorEffectColorByTruckIdAndColorId(truckId, colourId); });
        }
    }
    for (const auto& truckIdEntry : tables.theme.data) {
        const auto& truckId = truckIdEntry.first;  // named, not bound: lambdas below capture it
        const auto& themes = truckIdEntry.second;
        for (const auto& themeIdEntry : themes) {
            const auto& themeId = themeIdEntry.first;  // named, not bound: lambdas below capture it
            const auto& theme = themeIdEntry.second;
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
