#pragma once
// The player's consent to the privacy terms, one stored flag (1 or 0) under
// "HallStorageModel.privacyCheck". The start-up's consent command stores true.
#include <string_view>

#include "framework/architecture.h"
#include "framework/storage_utility.h"

namespace Tavol::Common {

class HallStorageModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view kPrivacyCheckKey = "HallStorageModel.privacyCheck";

    // The stored flag, or defaultValue while none is stored.
    bool LoadPrivacyCheck(bool defaultValue);
    void SavePrivacyCheck(bool value);

protected:
    void OnInit() override {}

private:
    StorageUtility& Storage();
    StorageUtility mOwnStorage;  // when the architecture has none registered
};

}  // namespace Tavol::Common
