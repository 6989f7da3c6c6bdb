// Makes the settings, rate-us, shop and offer panels and widgets known to
// their templates. RegisterHallTypes runs it.
#include <functional>
#include <string>

#include "engine/scene/prefab.h"
#include "hall/newbie_pack.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/prop_widgets.h"
#include "hall/rate_us.h"
#include "hall/remove_ads.h"
#include "hall/setting_panel.h"
#include "hall/shop_panel.h"
#include "hall/terms_panels.h"
#include "nlohmann/json.hpp"
#include "ui/common_pop_panel.h"

namespace Tavol::Common {

using Engine::GameObject;
using Engine::PropertyReader;

namespace {

// Hands the reader a callback that stores the object in the component's own field. The callback
// holds that field by reference, so the component must still exist when it runs; if it never runs,
// the pointer keeps its earlier value, null for a new switch.
void ReadObject(GameObject*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
}

// Registers a component with an empty reader, so no field of T is filled from the template. A type
// that gains a template field needs its own RegisterComponentType call with a reader instead.
template <class T>
void RegisterPlain(const char* name) {
    Engine::RegisterComponentType<T>(name, {});
}

}  // namespace

// The strings are the names templates use for the types, and the keys inside the readers are the
// property names, so renaming either side alone breaks the link between template and class.
void RegisterSettingsShopTypes() {
    RegisterCommonPopupTypes();  // the tips and the reward pop-up these panels open
    RegisterPlain<SettingPanel>("SettingPanel");
    Engine::RegisterComponentType<SwitchWidget>("SwitchWidget", [](SwitchWidget& w, PropertyReader& p) {
        ReadObject(w.mStateOn, p, "mStateOn");
        ReadObject(w.mStateOff, p, "mStateOff");
    });
    Engine::RegisterComponentType<SettingWidget>("SettingWidget", [](SettingWidget& w, PropertyReader& p) {
        // The numbers must stay equal to the values of SettingPanelEntryType: "Gaming" gives 1,
        // which is Gaming.
        p.ReadEnum("EntryType", w.EntryType, {{"Hall", 0}, {"Gaming", 1}});
    });
    RegisterPlain<TermsPanel>("TermsPanel");
    RegisterPlain<FeedBackPanel>("FeedBackPanel");
    RegisterPlain<UpdatePanel>("UpdatePanel");
    RegisterPlain<GameQuitPanel>("GameQuitPanel");
    RegisterPlain<RateUsPanel>("RateUsPanel");
    RegisterPlain<RateUsReviewPanel>("RateUsReviewPanel");
    RegisterPlain<ShopPanel>("ShopPanel");
    Engine::RegisterComponentType<GameShopPurchasePackage>(
        "GameShopPurchasePackage", [](GameShopPurchasePackage& row, PropertyReader& p) {
            int key = 0;
            // The value is read into an int and cast, and only when the read succeeds, so a row
            // without the key keeps its default product.
            if (p.Read("mProductKey", key)) row.mProductKey = static_cast<ProductKey>(key);
            p.Read("PriceText", row.PriceTextPath);
            // A missing or non-array value leaves the list as it is. Elements that are not
            // integers are skipped, so [3, "x", 5] adds two ids, 3 and then 5.
            if (const nlohmann::json* ids = p.Raw("RewardItemIDList"); ids && ids->is_array()) {
                for (const auto& id : *ids)
                    if (id.is_number_integer()) row.RewardItemIDList.push_back(static_cast<RewardPropId>(id.get<int>()));
            }
            if (const nlohmann::json* texts = p.Raw("RewardItemTextList"); texts && texts->is_array()) {
                for (const auto& text : *texts)
                    if (text.is_string()) row.RewardItemTextPaths.push_back(text.get<std::string>());
            }
        });
    RegisterPlain<ShopWidget>("ShopWidget");
    RegisterPlain<RemoveAdsPanel>("RemoveAdsPanel");
    RegisterPlain<RemoveAdWidget>("RemoveAdWidget");
    RegisterPlain<NewbiePackPanel>("NewbiePackPanel");
    RegisterPlain<NewbiePackWidget>("NewbiePackWidget");
    RegisterPlain<NutsTreasurePanel>("NutsTreasurePanel");
    Engine::RegisterComponentType<NutsTreasureItem>("NutsTreasureItem", [](NutsTreasureItem& item, PropertyReader& p) {
        // Free and paid steps alternate: Free_n maps to 2(n - 1) and Cost_n to 2n - 1, so Cost_2
        // is 3 and Free_3 is 4. The numbers must match the enum behind treasureIndex.
        p.ReadEnum("treasureIndex", item.treasureIndex,
                   {{"Free_1", 0}, {"Cost_1", 1}, {"Free_2", 2}, {"Cost_2", 3}, {"Free_3", 4}});
    });
    RegisterPlain<NutsTreasureWidget>("NutsTreasureWidget");
}

}  // namespace Tavol::Common
