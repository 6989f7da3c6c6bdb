// The version map and the client config, as the game reads them from its data
// folder and from the server's "/appcfg" and "/clientconfig" replies:
//   - the persisted map, and what the game would save from it, which must
//     read back;
//   - the "/appcfg" envelope and the decisions taken on it (the manifest and
//     the files to fetch), with the map the game then saves;
//   - the "/clientconfig" reply through the config controller's own handler,
//     which stores the ad strategy and the switches; what it stored must read
//     back.
// The "/appcfg" handler itself is not run: it would start downloads from the
// host the reply names.
#include <cstdlib>
#include <optional>
#include <string>

#include "config/config_model.h"
#include "config/config_utillity.h"
#include "config/version_config.h"
#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/storage_utility.h"
#include "fuzz/fuzz_support.h"
#include "services/config_controller.h"
#include "services/web_result.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::JsonUtils;

class ConfigWorld final : public Tavol::Framework::ArchitectureBase {
public:
    ConfigWorld() {
        Init();
        InitPending();
    }

protected:
    void Init() override {
        RegisterUtility(std::make_shared<StorageUtility>());
        RegisterModel(std::make_shared<ConfigModel>());
    }
};

template <typename T>
void MustReadBack(const T& record) {
    T again;
    if (!JsonUtils::FormJson(JsonUtils::ToJson(record), again)) std::abort();
}

struct State {
    State() {
        FuzzSupport::Shared();
        builtin = ConfigUtillity::GetLocalFile<VersionConfig>("config/configVersion");
        controller.SetArchitecture(&world);
    }
    VersionConfig builtin;
    ConfigWorld world;
    ConfigController controller;  // not initialised: none of its event handlers is registered
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    State& state = Shared();
    const std::string text(FuzzSupport::Text(data, size));

    if (VersionConfig persisted; JsonUtils::FormJson(text, persisted)) MustReadBack(persisted);

    Tavol::Net::WebResult<VersionConfig> reply;
    if (JsonUtils::FormJson(text, reply) && reply.code == 0) {
        const VersionConfig& old = state.builtin;
        const VersionConfig& server = reply.data;
        ConfigUtillity::GetNeedUpdate(old.common, server.common);
        ConfigUtillity::GetNeedUpdateList(old, server);
        VersionMap list;
        ConfigUtillity::GetNeedUpdateList(list, old.brameloConfigs, server.brameloConfigs);
        VersionConfig base = server;
        base.brameloConfigs = old.brameloConfigs;
        base.common = old.common;
        MustReadBack(base);
    }

    ConfigModel* model = state.world.GetModel<ConfigModel>();
    state.controller.OnGetClientConfigComplete(text);
    MustReadBack(model->AdsConfig);
    MustReadBack(model->CommonConfig);
    return 0;
}
