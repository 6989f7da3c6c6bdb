/*
 * Holds the twelve global parameter sets and answers a parameter from the set of the player's
 * group. The first call to instance() loads all the sets through ConfigUtillity; UpdateConfigData
 * later replaces a single one. GetGlobalParam asks the shared group source for the group on each
 * call, maps it to a file name and then to the field holding that set. SetPlayerGroupSource must
 * have run before lookups, or they return the caller's default.
 */
#include "config/global_config_func.h"

#include <memory>

#include "config/config_utillity.h"

namespace Tavol::Common {
namespace {

// The source is kept apart from the instance, so it can be set without triggering a load.
struct State {
    std::unique_ptr<GlobalConfigFunc> instance;
    std::function<int()> groupSource;
};
State& GetState() {
    static State state;
    return state;
}

}  // namespace

// The order is the group number: group 1 reads the first name, group 12 the last. FieldOfFile
// relies on the same order.
const std::array<std::string_view, 12>& GlobalConfigFunc::FileNames() {
    static constexpr std::array<std::string_view, 12> kNames = {
        GLOBAL_CONFIG_A, GLOBAL_CONFIG_B, GLOBAL_CONFIG_C, GLOBAL_CONFIG_D, GLOBAL_CONFIG_5,  GLOBAL_CONFIG_6,
        GLOBAL_CONFIG_7, GLOBAL_CONFIG_8, GLOBAL_CONFIG_9, GLOBAL_CONFIG_10, GLOBAL_CONFIG_11, GLOBAL_CONFIG_12};
    return kNames;
}

std::optional<std::string_view> GlobalConfigFunc::FileOfGroup(int group) {
    if (group < 1 || group > 12) return std::nullopt;
    return FileNames()[static_cast<size_t>(group - 1)];
}

GlobalConfigFunc& GlobalConfigFunc::instance() {
    State& state = GetState();
    if (!state.instance) {
        // Loaded before it is published: a failed load leaves no half-made instance.
        std::unique_ptr<GlobalConfigFunc> created(new GlobalConfigFunc());
        // May throw ConfigFileError; `created` then frees the object and the next call to
        // instance() tries again.
        created->RefreshConfigData();
        state.instance = std::move(created);
    }
    return *state.instance;
}

void GlobalConfigFunc::SetPlayerGroupSource(std::function<int()> source) { GetState().groupSource = std::move(source); }

std::optional<GlobalConfig>* GlobalConfigFunc::FieldOfFile(std::string_view fileName) {
    // Must stay in step with FileNames(), since the index found there picks the field here.
    std::optional<GlobalConfig>* fields[12] = {&mGlobalConfigA, &mGlobalConfigB, &mGlobalConfigC, &mGlobalConfigD,
                                               &mGlobalConfig5, &mGlobalConfig6, &mGlobalConfig7, &mGlobalConfig8,
                                               &mGlobalConfig9, &mGlobalConfig10, &mGlobalConfig11, &mGlobalConfig12};
    for (size_t i = 0; i < FileNames().size(); ++i)
        if (FileNames()[i] == fileName) return fields[i];
    return nullptr;
}

void GlobalConfigFunc::RefreshConfigData() {
    // All twelve are read before any is replaced, so a failure keeps the set in use.
    std::array<GlobalConfig, 12> loaded;
    for (size_t i = 0; i < FileNames().size(); ++i)
        loaded[i] = ConfigUtillity::LoadConfig<GlobalConfig>(std::string(FileNames()[i]));
    for (size_t i = 0; i < FileNames().size(); ++i) *FieldOfFile(FileNames()[i]) = std::move(loaded[i]);
}

// The field is assigned only after the load has returned, so a load that throws leaves the
// previous set in place. Pointers from ConfigOfGroup see the new values.
void GlobalConfigFunc::UpdateConfigData(std::string_view fileName) {
    std::optional<GlobalConfig>* field = FieldOfFile(fileName);
    if (!field) return;
    *field = ConfigUtillity::LoadConfig<GlobalConfig>(std::string(fileName));
}

const GlobalConfig* GlobalConfigFunc::ConfigOfGroup(int group) const {
    std::optional<std::string_view> file = FileOfGroup(group);
    if (!file) return nullptr;
    // The cast only lets this const method share FieldOfFile; nothing is changed through the
    // pointer.
    const std::optional<GlobalConfig>* field = const_cast<GlobalConfigFunc*>(this)->FieldOfFile(*file);
    return field && *field ? &**field : nullptr;
}

int GlobalConfigFunc::GetGlobalParam(std::string_view key, int defaultValue) const {
    const std::function<int()>& source = GetState().groupSource;
    // Without a source the group is 0, which FileOfGroup rejects, so the default is returned.
    const int group = source ? source() : 0;
    const GlobalConfig* config = ConfigOfGroup(group);
    if (!config) return defaultValue;
    auto found = config->data.find(std::string(key));
    return found == config->data.end() ? defaultValue : found->second.value;
}

}  // namespace Tavol::Common
