#pragma once
// GuideModel: the tutorial's progress. curGuideId is the pending step (empty:
// none), completeGuideMap the finished step ids (true), kept as one JSON blob,
// and isShowGuide the global switch (nothing in the game turns it off).
//
// Frame loop only.
#include <map>
#include <string>
#include <string_view>

#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

class GuideModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view CUR_GUIDE_ID = "GuideModel.curGuideId";
    static constexpr std::string_view COMPLETE_GUIDE_MAP = "GuideModel.completeGuideMap";
    static constexpr std::string_view IS_SHOW_GUIDE = "GuideModel.isShowGuide";

    // Writes completeGuideMap under its key.
    void SaveGuideCompleteData() { Storage().SaveJson(COMPLETE_GUIDE_MAP, completeGuideMap); }

    Tavol::Framework::StoredStringProperty curGuideId{std::string(CUR_GUIDE_ID), ""};
    std::map<std::string, bool> completeGuideMap;
    Tavol::Framework::StoredBooleanProperty isShowGuide{std::string(IS_SHOW_GUIDE), true};

protected:
    // A blob that does not parse is kept aside by the storage and the map
    // starts empty.
    void OnInit() override {
        completeGuideMap = Storage().LoadJson(COMPLETE_GUIDE_MAP, std::map<std::string, bool>{});
    }

private:
    StorageUtility& Storage() {
        StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
        return registered ? *registered : mOwnStorage;
    }

    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
