/*
 * Drives a development panel whose buttons change the time scale, send events and run cheats, and
 * whose texts are rebuilt from the player profile and the models of the architecture. Two static
 * slots, one for the profile and one for the open panel, let other code reach them without holding
 * the panel. The first enable fills the texts and subscribes to two events, and OnClose ends those
 * subscriptions. Most handlers follow one path: look up the architecture or profile, leave quietly
 * if it is absent, change the state there, then redraw the text from that state. The cheats are
 * compiled only with TAVOL_DEBUG_ENTRY, and the registration at the end ties template keys to
 * fields and handlers in both builds.
 */
#include "devtools/debug_panel.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>

#include "engine/scene/prefab.h"

#include "config/app_config.h"
#include "config/build_config.h"
#include "config/config_model.h"
#include "config/config_utillity.h"
#include "devtools/level_data_checker.h"
#include "devtools/template_refs.h"
#include "engine/platform/time.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "services/config_controller.h"
#include "services/developer_events.h"
#include "services/ta_events.h"
#include "resources/resource_paths.h"
#include "resources/template_asset.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/widget_types.h"
#if TAVOL_DEBUG_ENTRY
#include "engine/platform/kv_store.h"
#include "garage/data/truck_commands.h"
#include "hall/rate_us.h"
#include "garage/data/truck_func.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "liveops/nuts_pass_commands.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "resources/localization.h"
#endif

namespace Tavol::Common {

using Framework::LogUtils;

namespace {

// The slot is a function-local static, so it is built on first use and can be filled before any
// panel exists.
std::shared_ptr<IDebugPlayerProfile>& ProfileSlot() {
    static std::shared_ptr<IDebugPlayerProfile> profile;
    return profile;
}

Engine::Handle<DebugPanel>& OpenSlot() {
    static Engine::Handle<DebugPanel> open;
    return open;
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// "0.00" with the tie going to the even hundredth.
std::string TwoDecimals(double value) {
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour: 0.125 becomes 12.5, then 12, and prints as 0.12, while 0.375 becomes 37.5, then
    // 38, and prints as 0.38. The value is already rounded when snprintf formats it.
    const double hundredths = std::nearbyint(value * 100.0);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", hundredths / 100.0);
    return buffer;
}

// The eight config files of the version text, with the line of each.
struct VersionLine {
    std::string_view file;
    std::string_view prefix;
};
// The position in this table is also the index into the versions array of ShowVersionText, and it
// sets the order of the printed lines. An added entry needs the array size raised with it.
constexpr std::array<VersionLine, 8> kVersionLines{{
    {"tbunlocka", "unlock func config v"},
    {"boardLevelConfig", "boardLevel Config v"},
    {"tbleveldifficultya", "levelDifficult Config v"},
    {"boardPuzzleCommonConfigA", "boardPuzzle Common Config v"},
    {"GlobalConfigA", "globalConfigVersion v"},
    {"TruckRegion", "truckRegionVersion v"},
    {"BoxColor1", "boxColorConfigVersion v"},
    {"DDHeart1", "ddHeartConfigVersion v"},
}};

// The digit at the start of each name equals its position, because BoxColorLines uses the colour
// number directly as the index. Names can't be reordered without changing what a colour number
// prints.
constexpr std::array<std::string_view, 9> kColourNames{"0青", "1绿", "2灰", "3橙", "4粉", "5红", "6紫", "7蓝", "8黄"};

// A missing list and an empty one both give an empty text. The comma is written before each
// element but the first, so 3, 5, 7 gives "3,5,7".
std::string JoinList(const std::optional<std::vector<int>>& list) {
    std::string out;
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        if (i > 0) out += ",";
        out += std::to_string((*list)[i]);
    }
    return out;
}

}  // namespace

// --- Installation and the open panel

void DebugPanel::SetPlayerProfile(std::shared_ptr<IDebugPlayerProfile> profile) {
    // The slot shares ownership of the profile. Replacing it may destroy the old one, so a raw
    // pointer taken earlier from PlayerProfile must not be kept across this call.
    ProfileSlot() = std::move(profile);
}

IDebugPlayerProfile* DebugPanel::PlayerProfile() { return ProfileSlot().get(); }

DebugPanel* DebugPanel::OpenInstance() { return OpenSlot().Get(); }

// With no open panel the answer is false, so callers need no check of their own.
bool DebugPanel::IsIgnoringRewardAds() {
    const DebugPanel* panel = OpenInstance();
    return panel && panel->canIgnoreRewardAd;
}

Framework::IArchitecture* DebugPanel::Architecture() const { return Framework::ArchitectureLocator::Get(); }

// --- Life cycle

void DebugPanel::Awake() {
    UIPanel::Awake();
    speedMultiplier = kDefaultSpeedMultiplier;
    canIgnoreRewardAd = false;
    OpenSlot() = Engine::Handle<DebugPanel>(this);
}

void DebugPanel::OnEnable() {
    // The listener lasts from enable to disable; OnDisable overwrites the stored handle with an
    // empty one. Each enable therefore adds a new listener for the slider.
    if (rateSlider) mSliderListener = rateSlider->onValueChanged.Add([this](float value) { ChangeTimeScale(value); });
    // The first fill runs once per panel object, however often it is disabled and enabled. The
    // flag is set before the call, so an enable raised from inside FirstActive would not start it
    // again.
    if (!mFirstActiveDone) {
        mFirstActiveDone = true;
        FirstActive();
    }
}

void DebugPanel::OnDisable() { mSliderListener = {}; }

void DebugPanel::FirstActive() {
    UpdateUserId();
    UpdateUserId2();
    RefreshIgnoreText();
    ShowVersionText();
    if (Framework::IArchitecture* architecture = Architecture()) {
        // Both handlers capture this, so they must not outlive the panel; the handles are kept as
        // members for OnClose to unregister them.
        mVersionHandle =
            architecture->RegisterEvent<DebugVersionTextRefresh>([this](const DebugVersionTextRefresh&) { ShowVersionText(); });
        mDDHandle = architecture->RegisterEvent<DDUserCapabilityChangeEvent>(
            [this](const DDUserCapabilityChangeEvent& e) { ShowDDText(e.levelNum); });
        if (mPanel) mPanel->SetActive(false);
        // The first report asks for the current level number; later reports take the number
        // carried by the event. The report is written while mPanel is already hidden, so it is
        // ready when OnClickTest shows it.
        ShowDDText(architecture->SendQuery(GetCurLevelNumberQuery()));
    } else {
        LogUtils::LogError("DebugPanel: no architecture; the difficulty report and the event handlers are skipped");
        if (mPanel) mPanel->SetActive(false);
    }
    // These two run even without an architecture: the group text needs just the profile, and the
    // chain token text falls back to False.
    UpdateUserGroupIndex();
    UpdateShowChainToken();
}

void DebugPanel::OnOpen(const Framework::UIDataPtr& uiData) {
    UIPanel::OnOpen(uiData);
    // OnClose empties the slot, so opening fills it again rather than relying on Awake alone.
    OpenSlot() = Engine::Handle<DebugPanel>(this);
    OpenTestPanelTAEvent{}.Track();
}

void DebugPanel::OnClose() {
    mVersionHandle.UnRegister();
    mDDHandle.UnRegister();
    // The skip belongs to the open panel only.
    canIgnoreRewardAd = false;
    // Another panel may have taken the slot since, and closing this one must not make that one
    // unreachable.
    if (OpenSlot().Get() == this) OpenSlot() = {};
    UIPanel::OnClose();
}

// --- The panel's own controls

void DebugPanel::OnClickTest() {
    if (!mPanel) return;
    // The version text takes its state from mPanel rather than flipping its own, so after a click
    // the two are shown or hidden together.
    const bool show = !mPanel->ActiveSelf();
    mPanel->SetActive(show);
    if (versionText) versionText->GetGameObject().SetActive(show);
}

void DebugPanel::OnClickBtnShowChainToken() {
    Framework::IArchitecture* architecture = Architecture();
    LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    if (!level) return;
    // The flag lives in the LevelModel and the text is read back from it, so the label shows what
    // the model holds and not a copy kept in the panel.
    level->IsShowChainToken = !level->IsShowChainToken;
    UpdateShowChainToken();
}

void DebugPanel::OnClickReduce() {
    // The multiplier stops at 1. A step down to 0 would make the product 0 at every slider
    // position and halt scaled time.
    speedMultiplier = std::max(1, speedMultiplier - 1);
    ApplyTimeScale();
}

void DebugPanel::OnClickIncrease() {
    ++speedMultiplier;
    ApplyTimeScale();
}

void DebugPanel::OnClickReset() {
    speedMultiplier = kDefaultSpeedMultiplier;
    // The slider is moved without raising its event, and the scale is then applied by the direct
    // call below. That applies it once and also works when the template has no slider.
    if (rateSlider) rateSlider->SetValueWithoutNotify(kDefaultSliderValue);
    ChangeTimeScale(kDefaultSliderValue);
}

// Used when the multiplier changes and the slider does not. A missing slider counts as standing at
// its default value.
void DebugPanel::ApplyTimeScale() { ChangeTimeScale(rateSlider ? rateSlider->Value() : kDefaultSliderValue); }

void DebugPanel::ChangeTimeScale(float value) {
    // The slider and the multiplier act together as one product, so each control has to pass both
    // through here. Setting the engine scale elsewhere would leave the speed text out of step.
    Engine::Time::SetTimeScale(value * static_cast<float>(speedMultiplier));
    SetText(speedText, SpeedFormula(speedMultiplier, value));
}

std::string DebugPanel::SpeedFormula(int32_t multiplier, float sliderValue) {
    // The product is taken from the full slider value, not from the two decimals shown. Multiplier
    // 3 with slider 0.5 gives "3 x 0.50 = 1.50"; with slider 0.333 it gives "3 x 0.33 = 1.00",
    // because 0.999 is rounded after the multiplication.
    const double value = static_cast<double>(sliderValue);
    return std::to_string(multiplier) + " x " + TwoDecimals(value) + " = " +
           TwoDecimals(value * static_cast<double>(multiplier));
}

void DebugPanel::OnIgnoreRewardClick() {
    canIgnoreRewardAd = !canIgnoreRewardAd;
    RefreshIgnoreText();
}

void DebugPanel::OnClickOpenRuntimeConsole() {
    if (Framework::IArchitecture* architecture = Architecture()) architecture->SendEvent(RuntimeConsoleShowEvent{true});
}

void DebugPanel::OnClickCloseRuntimeConsole() {
    if (Framework::IArchitecture* architecture = Architecture()) architecture->SendEvent(RuntimeConsoleShowEvent{false});
}

void DebugPanel::OnClickCloseDebug() { CloseSelf(); }

void DebugPanel::OnClickCheckAllLevelIsCorrect() { DevTools::OnClickCheckAllLevelIsCorrect(Architecture()); }

void DebugPanel::OnClickProfiler() {
    Framework::UIRoot* root = Framework::UIKit::Root();
    // The overlay is parented to the topmost panel layer, so without a UI root there is nowhere to
    // put it and the click ends with a log line.
    Engine::GameObject* layer = root ? root->LevelContainer(Framework::UILevel::AlwayTop) : nullptr;
    if (!layer) {
        LogUtils::LogError("DebugPanel: no panel root; the profiler overlay is not made");
        return;
    }
    Framework::InstantiateTemplate(TemplateRes::ProfilerTestPanel, "common.ab", layer);
}

// --- Texts

std::string DebugPanel::PlanText(int planIndex, int plan, int userId) {
    // The letter's case tells the two plan indexes apart: index 1 with plan 2 and user 57 gives
    // "B:57", index 2 with plan 1 gives "a:57". Plans other than 1 and 2 give N for either index.
    std::string letter = "N";
    if (plan == 1) letter = planIndex == 1 ? "A" : "a";
    if (plan == 2) letter = planIndex == 1 ? "B" : "b";
    return letter + ":" + std::to_string(userId);
}

void DebugPanel::UpdateUserId() {
    // Without a profile the text keeps what it last showed; no placeholder is written.
    if (IDebugPlayerProfile* profile = PlayerProfile())
        SetText(text_plan, PlanText(1, profile->DevicePlan(1), profile->Userid()));
}

void DebugPanel::UpdateUserId2() {
    if (IDebugPlayerProfile* profile = PlayerProfile())
        SetText(text_plan2, PlanText(2, profile->DevicePlan(2), profile->Userid()));
}

void DebugPanel::RefreshIgnoreText() {
    SetText(text_rewardState, std::string(canIgnoreRewardAd ? kNoRewardAdText : kHaveRewardAdText));
}

void DebugPanel::UpdateUserGroupIndex() {
    if (IDebugPlayerProfile* profile = PlayerProfile())
        SetText(text_groupIndx, "Group: " + std::to_string(profile->PlayerGroup()));
}

void DebugPanel::UpdateShowChainToken() {
    Framework::IArchitecture* architecture = Architecture();
    const LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    // A missing architecture or model reads as off, so the text is always written and needs no
    // error case.
    const bool on = level && level->IsShowChainToken;
    SetText(text_showChainToken, std::string("ChainToken: ") + (on ? "True" : "False"));
}

void DebugPanel::ShowVersionText() {
    // Each line starts with the version held by the ConfigModel. A file the model does not know,
    // or a missing model, leaves its entry empty for the built-in list to fill in the second pass.
    std::array<std::string, kVersionLines.size()> versions;
    Framework::IArchitecture* architecture = Architecture();
    if (const ConfigModel* config = architecture ? architecture->GetModel<ConfigModel>() : nullptr) {
        for (size_t i = 0; i < kVersionLines.size(); ++i) {
            if (const std::string* v = config->Version.brameloConfigs.Find(kVersionLines[i].file)) versions[i] = *v;
        }
    }
    // Reading the built-in file may throw. The catch keeps the versions gathered so far, so the
    // text is still shown and the refresh event does not fail.
    try {
        const auto builtin = ConfigUtillity::GetLocalFile<VersionConfig>(std::string(ConfigUtillity::ConfigPath) +
                                                                         std::string(ConfigUtillity::VersionFileName));
        for (const auto& [name, version] : builtin.brameloConfigs) {
            for (size_t i = 0; i < kVersionLines.size(); ++i) {
                // The built-in version replaces the one from the model only when CheckIsNewVersion
                // returns 1 with the built-in one as its first argument; swapping the arguments
                // would turn the choice round. Built-in entries with names outside the table are
                // skipped.
                if (kVersionLines[i].file == name && BuildConfig::CheckIsNewVersion(version, versions[i]) == 1)
                    versions[i] = version;
            }
        }
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("DebugPanel: the built-in version file cannot be read: ") + e.what());
    }
    std::string text;
    for (size_t i = 0; i < kVersionLines.size(); ++i) {
        text += std::string(kVersionLines[i].prefix) + versions[i] + "\n";
    }
    SetText(versionText, text);
}

std::string DebugPanel::BoxColorLines(int boxCount, const std::vector<int>& colours) {
    // Integer division after adding 2 rounds a third of the boxes up, and the rest are counted as
    // post boxes: 10 boxes give 12 / 3 = 4 before and 6 after, 9 boxes give 3 and 6.
    const int preBox = (boxCount + 2) / 3;
    // The colours in use are limited both by the list and by two thirds of the boxes, rounded up.
    // For 10 boxes that second limit is 7, so a list of 5 colours gives 5 and a list of 9 gives 7.
    // The first limit also keeps the index below inside the list.
    const int use = std::min(static_cast<int>(colours.size()),
                             static_cast<int>(std::ceil(static_cast<double>(boxCount) / 1.5)));
    std::string out = "preBoxCount: " + std::to_string(preBox) + " postBoxCount: " + std::to_string(boxCount - preBox) +
                      "\n";
    out += "boxColor: ";
    // An empty colour list or no boxes gives 0 here, and the loop's remainder by use would then
    // divide by zero. The summary lines are still written.
    if (use > 0) {
        for (int i = 0; i < boxCount; ++i) {
            // The marker stands before the first box that reuses a colour. With 10 boxes and 5
            // colours it comes before the sixth box, where i % use is back at 0; it is left out
            // when there are as many colours as boxes.
            if (i == use) out += kLoopMarker;
            const int colour = colours[static_cast<size_t>(i % use)];
            // A colour number outside the name table prints no name, but its space and its place
            // in the row of ten remain.
            if (colour >= 0 && colour < static_cast<int>(kColourNames.size()))
                out += kColourNames[static_cast<size_t>(colour)];
            out += " ";
            if ((i + 1) % 10 == 0) out += "\n";
        }
    }
    out += "\n";
    out += "useColorCount: " + std::to_string(use) + "\n";
    return out;
}

std::string DebugPanel::CollectChainLines(const std::vector<std::string>& chain) {
    std::string out = "collectChain: ";
    for (size_t i = 0; i < chain.size(); ++i) {
        out += chain[i] + ",";
        // Lines break after every sixth entry, counted from one. A chain of 7 entries puts six on
        // the first line and one on the second; each entry, the last included, is followed by a
        // comma.
        if ((i + 1) % 6 == 0) out += "\n";
    }
    out += "\n";
    return out;
}

// Builds the whole report as one text and sets it at the end, so the earlier report stays in place
// until the new one is complete. Without an architecture it returns before touching the text.
void DebugPanel::ShowDDText(int levelNum) {
    Framework::IArchitecture* architecture = Architecture();
    if (!architecture) return;
    DynamicDiffFunc& dd = DynamicDiffFunc::instance();
    const auto [pre, post] = dd.GetCurrentDynamicDiff(*architecture, levelNum);
    const auto lists = dd.GetCurrentDynamicDiffList(pre, post);
    const int levelType = architecture->SendQuery(GetDynamicDiffTypeQuery(levelNum));
    const bool needDD = architecture->SendQuery(IsCurrentLevelNeedDynamicDiffQuery(levelNum));
    std::string text = "preDDIndex: " + std::to_string(pre) + " list: " + JoinList(lists.first) + "\n";
    text += "postDDIndex: " + std::to_string(post) + " list: " + JoinList(lists.second) + "\n";
    text += "levelType: " + std::to_string(levelType) + "\n";
    text += std::string("isNeedDD: ") + (needDD ? "True" : "False") + "\n";
    // Box colours and the collect chain are added only for a level that needs dynamic difficulty;
    // for others the report ends with the isNeedDD line.
    if (needDD) {
        const LevelModel* model = architecture->GetModel<LevelModel>();
        const GameChildLevelData* data =
            model ? architecture->SendQuery(GetCurLevelDataQuery(model->GetLevelNum())) : nullptr;
        // Missing level data shortens the report instead of failing it. A missing colour list
        // drops just the box lines, and the chain is still written.
        if (data) {
            if (const auto colours = dd.GetBoxColorList(*architecture, levelNum))
                text += BoxColorLines(static_cast<int>(data->gameNailBoxData.size()), *colours);
            text += CollectChainLines(data->nailCollectChain);
        }
    }
    SetText(text_dd, text);
}

// --- Helpers of the cheats

int DebugPanel::NextGroup(int group) { return group >= kGroupCount ? 1 : group + 1; }

// Moves 16 places round the language list; for a type of 0 or more the result stays below
// kLanguageCount. Repeated steps reach every language only while 16 and kLanguageCount have no
// common factor, which matters when a language is added.
int DebugPanel::NextLanguage(int type) { return (type + 16) % kLanguageCount; }

// Tells three cases apart: an empty text gives the caller's emptyValue, a whole number gives
// itself, and anything else gives no value.
std::optional<int> DebugPanel::ParseNumberInput(std::string_view text, int emptyValue) {
    if (text.empty()) return emptyValue;
    std::string_view digits = text;
    // from_chars does not accept a leading plus, so one is taken off first. The check for a minus
    // after it is needed because "+-5" would otherwise be read as -5; a second plus is left for
    // from_chars to refuse.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-') return std::nullopt;
    }
    int value = 0;
    const char* begin = digits.data();
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops quietly at the first character it can't use, so the end pointer must be
    // compared too: "12a" parses 12 but leaves one character and is refused. A leading space
    // fails, and so does 3000000000, which is too large for a 32-bit int.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

#if TAVOL_DEBUG_ENTRY

// --- Cheats

namespace {

// Whole numbers of an input; a wrong text is logged and changes nothing.
std::optional<int> InputNumber(const Engine::InputField* input, int emptyValue, std::string_view what) {
    // A field absent from the template is treated like an empty one, so the caller gets emptyValue
    // and no warning.
    const std::string text = input ? input->GetText() : std::string();
    std::optional<int> value = DebugPanel::ParseNumberInput(text, emptyValue);
    if (!value) LogUtils::LogWarning("DebugPanel: " + std::string(what) + " is not a whole number: \"" + text + "\"");
    return value;
}

// The callers treat this count as the number of the last finished step, which holds while steps
// are recorded from 1 without gaps. A vehicle with no record yet counts as 0.
int RecordedSteps(const TruckModel& truck) {
    const TruckPerVehicleData* vehicle = truck.GetVehicle(truck.TruckIndex);
    return vehicle ? static_cast<int>(vehicle->truckPerStepDatasDic.size()) : 0;
}

}  // namespace

void DebugPanel::OnClickGameVictory() {
    Framework::IArchitecture* architecture = Architecture();
    if (!architecture) return;
    Framework::UIKit::ClosePanel(TemplateRes::HALL_PANEL);
    architecture->SendCommand(GameVictoryCommand());
}

void DebugPanel::OnClickShowJumpPanel() {
    if (mJumpPanel) mJumpPanel->SetActive(!mJumpPanel->ActiveSelf());
}

void DebugPanel::OnClickJump() {
    Framework::IArchitecture* architecture = Architecture();
    if (!architecture || !mJumpToLevel) return;
    const std::string text = mJumpToLevel->GetText();
    // An empty field is turned into no value before parsing, since here it means no jump, unlike
    // the other inputs where empty stands for a default.
    const std::optional<int> number = text.empty() ? std::nullopt : ParseNumberInput(text, 0);
    if (!number) return;
    const auto table = architecture->SendQuery(GetCurPlanTbLevelDifficultyDataMap());
    if (!table) return;
    // The typed number is looked up as the key of the table for the current plan. An unknown key
    // writes the error text into the field and leaves the model and the panels as they were.
    const cfg::LevelDifficulty* row = table->GetOrDefault(*number);
    if (!row) {
        mJumpToLevel->SetText(std::string(kInputErrorText));
        return;
    }
    LevelModel* level = architecture->GetModel<LevelModel>();
    if (!level) return;
    // The model gets two different values: the row's LevelId as text, and the typed key as the
    // level number. Typing 12 for a row whose LevelId is 340 stores "340" and 12.
    level->SetNowLevelId(std::to_string(row->LevelId));
    level->SetLevelNum(*number);
    mJumpToLevel->SetText("");
    Framework::UIKit::ClosePanel(TemplateRes::GAMING_PANEL);
    Framework::UIKit::ClosePanel(TemplateRes::HALL_PANEL);
    // Order matters: the model already holds the new level, so handlers of the clear event and the
    // start command find it there, and the old play is cleared before the new one starts.
    architecture->SendEvent(GameClearEvent{});
    architecture->SendCommand(
        GameStartCommand(static_cast<int>(EnterGameType::HallPlay), static_cast<int>(GameMode::Normal)));
}

void DebugPanel::OnChangeGroupIndex() {
    IDebugPlayerProfile* profile = PlayerProfile();
    if (!profile) return;
    // The new group is stored in the profile first, and the text is then read back from it.
    profile->SetPlayerGroup(NextGroup(profile->PlayerGroup()));
    UpdateUserGroupIndex();
}

void DebugPanel::OnBtnOpenRateUsClick() {
    if (Framework::IArchitecture* a = Architecture()) a->SendCommand(PopRatePanelCommand());
}

void DebugPanel::OnChangePlan() {
    if (IDebugPlayerProfile* profile = PlayerProfile()) profile->FlipDevicePlan(1);
    UpdateUserId();
}

void DebugPanel::OnChangePlan2() {
    if (IDebugPlayerProfile* profile = PlayerProfile()) profile->FlipDevicePlan(2);
    UpdateUserId2();
}

void DebugPanel::OnOpenAdInspector() {
    // The desktop mediation layer has no debugger to show.
    if (AppConfig::isDebug) LogUtils::Log("DebugPanel: the ad layer has no mediation debugger on this platform");
}

void DebugPanel::OnClickShowSetIdPanel() {
    if (mCmpPanel) mCmpPanel->SetActive(!mCmpPanel->ActiveSelf());
}

void DebugPanel::OnClickSetId() {
    // An empty field is ignored, so this button can replace the stored test id but not blank it.
    if (!mCmpTestId || mCmpTestId->GetText().empty()) return;
    Engine::Prefs().SetString(kConsentTestIdKey, mCmpTestId->GetText());
}

void DebugPanel::OnClickDayAdd() {
    if (IDebugPlayerProfile* profile = PlayerProfile()) profile->AddDay();
}

void DebugPanel::OnClickAddCoin() {
    if (Framework::IArchitecture* a = Architecture())
        a->SendCommand(IncreasePropCountCommand(1001, 1000, PropProduceType::Unknown));
}

void DebugPanel::OnClickNoLimitHeart() {
    if (Framework::IArchitecture* a = Architecture())
        a->SendCommand(IncreasePropCountCommand(1006, 12, PropProduceType::ShopBuy));
}

void DebugPanel::OnClickAddProp() {
    Framework::IArchitecture* a = Architecture();
    if (!a) return;
    // Each prop goes out as its own command with a count of 5, so listeners see three separate
    // grants.
    for (int prop : {1003, 1004, 1005}) a->SendCommand(IncreasePropCountCommand(prop, 5, PropProduceType::ShopBuy));
}

void DebugPanel::OnClickAddWrenchToken() {
    if (Framework::IArchitecture* a = Architecture())
        a->SendCommand(IncreasePropCountCommand(1007, 1000, PropProduceType::Unknown));
}

void DebugPanel::OnRefitCurTruck() {
    Framework::IArchitecture* architecture = Architecture();
    TruckModel* truck = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    TruckFunc* func = TruckFunc::Instance();
    if (!truck || !func) return;
    // An empty field means one step. A text that is no number has been logged by InputNumber, and
    // zero or a negative count ends here silently.
    const std::optional<int> count = InputNumber(input_refitCount, 1, "the refit count");
    if (!count || *count <= 0) return;
    const int total = func->GetTruckStepCountByTruckId(truck->TruckIndex);
    for (int i = 0; i < *count; ++i) {
        // The count is read again in each round because the command just sent is expected to have
        // recorded its step. With 6 of 8 steps done and a count of 5, steps 7 and 8 are sent and
        // the third round stops at the total.
        const int k = RecordedSteps(*truck);
        if (k >= total) break;
        architecture->SendCommand(CompleteCurTruckStepCommand(k + 1, 0, 0));
    }
}

void DebugPanel::OnUnRefitCurTruck() {
    Framework::IArchitecture* architecture = Architecture();
    TruckModel* truck = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    if (!truck) return;
    TruckPerVehicleData* vehicle = truck->GetVehicle(truck->TruckIndex);
    if (!vehicle) return;
    // With steps recorded from 1 without gaps, the size is also the key of the last one: of steps
    // 1 to 5, step 5 is removed. With none recorded the key is 0, nothing is removed and nothing
    // is saved.
    const int k = static_cast<int>(vehicle->truckPerStepDatasDic.size());
    if (vehicle->truckPerStepDatasDic.Remove(k)) truck->Save();
}

void DebugPanel::OnChangeNormalCap() {
    Framework::IArchitecture* a = Architecture();
    DynamicDiffModel* dd = a ? a->GetModel<DynamicDiffModel>() : nullptr;
    if (!dd) return;
    // An empty field sets the capability to 0, while a text that is no whole number leaves it
    // alone. The two handlers below keep the same rule.
    if (const auto value = InputNumber(input_normalCap, 0, "the Normal capability")) dd->UserCapabilityInNormal.Value(*value);
}

void DebugPanel::OnChangeHardCap() {
    Framework::IArchitecture* a = Architecture();
    DynamicDiffModel* dd = a ? a->GetModel<DynamicDiffModel>() : nullptr;
    if (!dd) return;
    if (const auto value = InputNumber(input_hardCap, 0, "the Hard capability")) dd->UserCapabilityInHard.Value(*value);
}

void DebugPanel::OnChangeSupHardCap() {
    Framework::IArchitecture* a = Architecture();
    DynamicDiffModel* dd = a ? a->GetModel<DynamicDiffModel>() : nullptr;
    if (!dd) return;
    if (const auto value = InputNumber(input_supHardCap, 0, "the Super-hard capability"))
        dd->UserCapabilityInSuperHard.Value(*value);
}

void DebugPanel::OnAddPassLevelCount() {
    Framework::IArchitecture* a = Architecture();
    LevelModel* level = a ? a->GetModel<LevelModel>() : nullptr;
    if (!level) return;
    // The typed number becomes the count itself, not an amount added to it; an empty field sets it
    // to 0.
    if (const auto value = InputNumber(input_addPassLevelCount, 0, "the victory count"))
        level->TodayGameVictoryCount.Value(*value);
}

void DebugPanel::OnOldToNewCar() {
    Framework::IArchitecture* architecture = Architecture();
    TruckModel* truck = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    TruckFunc* func = TruckFunc::Instance();
    if (!truck || !func) return;
    const int v = truck->TruckIndex;
    const int total = func->GetTruckStepCountByTruckId(v);
    TruckPerVehicleData& vehicle = truck->TruckPerVehicleDatasDic[v];
    // Records the remaining steps in order, at most total rounds. With 3 of 5 steps present it
    // adds 4 and 5, and the next round breaks because the size has reached the total.
    for (int round = 0; round < total; ++round) {
        const int k = static_cast<int>(vehicle.truckPerStepDatasDic.size());
        if (k >= total) break;
        const TruckStepConfigData* step = func->FindTruckStepConfigData(v, k + 1);
        // If step k + 1 is already there, the keys have a gap and the size no longer names the
        // last step; going on would overwrite a real record. A step without configuration also
        // ends the loop.
        if (vehicle.truckPerStepDatasDic.ContainsKey(k + 1) || !step) break;
        TruckPerStepData record;
        record.truckId = vehicle.truckId;
        // The buildId and the dictionary key must be the same number, because the rest of the code
        // finds the next step from the size of this dictionary.
        record.buildId = k + 1;
        record.stepType = step->type;
        record.selectIndex = 0;
        record.isFinished = true;
        record.isUiAnimFinished = false;
        vehicle.truckPerStepDatasDic[k + 1] = record;
        truck->Save();
    }
    // Sent after the loop, so the conversion starts with the steps already recorded and saved.
    architecture->SendCommand(StartConvertTruckOldToNewCommand());
}

void DebugPanel::OnNewToOldCar() {
    Framework::IArchitecture* architecture = Architecture();
    TruckModel* truck = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    // Vehicle 1 is the lowest, so there is no earlier one to go back to.
    if (!truck || truck->TruckIndex <= 1) return;
    // The current vehicle's record is removed under its own index before the index is lowered.
    // From vehicle 3, record 3 goes, the index becomes 2, and the steps of vehicle 2 are cleared
    // so that it starts unbuilt; swapping the first two lines would remove the wrong record.
    truck->TruckPerVehicleDatasDic.Remove(truck->TruckIndex);
    --truck->TruckIndex;
    if (TruckPerVehicleData* vehicle = truck->GetVehicle(truck->TruckIndex)) vehicle->truckPerStepDatasDic.clear();
    architecture->SendCommand(SetIsTruckTransitingCommand(false));
    truck->Save();
    // The garage swaps the shown vehicle behind the roller door, as a
    // hand-over does; the door callback runs frames later, so everything it
    // needs is looked up again there.
    const int truckId = truck->TruckIndex;
    auto swap = [truckId] {
        if (TruckManager* manager = TruckManager::Instance()) manager->LoadOneVehicleByTruckId(truckId);
        if (auto* hall = Framework::UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL)) {
            // The vehicle left behind may have been waiting for its hand-over;
            // the main view decides the button again for the one now shown.
            hall->SwitchBtnTransitionState(false);
            hall->ShowMainUI();
        }
        // Opens the door that was closed for the swap. When there is no door, the swap is called
        // directly below and this line does nothing.
        if (Framework::UIRoot* root = Framework::UIRoot::Instance(); root && root->RollerDoor) root->RollerDoor->Open({});
    };
    Framework::UIRoot* root = Framework::UIRoot::Instance();
    if (root && root->RollerDoor) {
        root->RollerDoor->Close(std::move(swap));
    } else {
        swap();
    }
}

void DebugPanel::OnClickAddScrewNut() {
    if (Framework::IArchitecture* a = Architecture()) a->SendCommand(AddNutsPassScrewNutCountCommand());
}

void DebugPanel::OnClickAddScrewNut10() {
    Framework::IArchitecture* a = Architecture();
    if (!a) return;
    // The command takes no amount, so ten nuts' worth of clicks is ten commands, each handled as a
    // single click would be.
    for (int i = 0; i < 10; ++i) a->SendCommand(AddNutsPassScrewNutCountCommand());
}

void DebugPanel::OnClickSwitchEnglishLanguage() {
    const int next = NextLanguage(static_cast<int>(Framework::Localization::GetCurrentLangageType()));
    const auto type = static_cast<Framework::LanguageType>(next);
    // The label names the language being switched to, not the one being left. The next click
    // starts again from the language Localization reports, so the panel keeps no position of its
    // own.
    SetText(text_switch_language, std::string(Framework::LanguageTypeEn(type)));
    Framework::Localization::SwitchLanguage(type);
}

#endif  // TAVOL_DEBUG_ENTRY

}  // namespace Tavol::Common

// --- Template type

namespace Tavol::Common {
namespace {

using Engine::PropertyReader;

using DevTools::ReadObjectInto;
using DevTools::ReadRefInto;

using Handler = void (DebugPanel::*)();
// A null handler marks a key that is known but has no action in this build. The keys are views of
// string literals, which live for the whole run.
struct HandlerKey {
    std::string_view key;
    Handler handler;
};

// The cheats' buttons stay in the shipped template; a build without the
// cheats knows their keys but binds them to nothing.
#if TAVOL_DEBUG_ENTRY
#define CHEAT(name) HandlerKey{#name, &DebugPanel::name}
#else
// The key is made from the method's name, so renaming a cheat also changes the template key it
// answers to. The method pointer can't be used here, because these methods are not compiled in
// this build.
#define CHEAT(name) HandlerKey{#name, nullptr}
#endif

// Each handler is bound to the button the template names under its key.
const std::vector<HandlerKey>& ButtonHandlers() {
    // The table is built on the first call and then shared by every panel that is read. A new
    // button needs an entry here as well as its method.
    static const std::vector<HandlerKey> handlers{
        {"OnClickTest", &DebugPanel::OnClickTest},
        {"OnClickBtnShowChainToken", &DebugPanel::OnClickBtnShowChainToken},
        {"OnClickReduce", &DebugPanel::OnClickReduce},
        {"OnClickIncrease", &DebugPanel::OnClickIncrease},
        {"OnClickReset", &DebugPanel::OnClickReset},
        {"OnIgnoreRewardClick", &DebugPanel::OnIgnoreRewardClick},
        {"OnClickOpenRuntimeConsole", &DebugPanel::OnClickOpenRuntimeConsole},
        {"OnClickCloseRuntimeConsole", &DebugPanel::OnClickCloseRuntimeConsole},
        {"OnClickCloseDebug", &DebugPanel::OnClickCloseDebug},
        {"OnClickCheckAllLevelIsCorrect", &DebugPanel::OnClickCheckAllLevelIsCorrect},
        {"OnClickProfiler", &DebugPanel::OnClickProfiler},
        CHEAT(OnClickGameVictory),
        CHEAT(OnClickShowJumpPanel),
        CHEAT(OnClickJump),
        CHEAT(OnChangeGroupIndex),
        CHEAT(OnBtnOpenRateUsClick),
        CHEAT(OnChangePlan),
        CHEAT(OnChangePlan2),
        CHEAT(OnOpenAdInspector),
        CHEAT(OnClickShowSetIdPanel),
        CHEAT(OnClickSetId),
        CHEAT(OnClickDayAdd),
        CHEAT(OnClickAddCoin),
        CHEAT(OnClickNoLimitHeart),
        CHEAT(OnClickAddProp),
        CHEAT(OnClickAddWrenchToken),
        CHEAT(OnRefitCurTruck),
        CHEAT(OnUnRefitCurTruck),
        CHEAT(OnChangeNormalCap),
        CHEAT(OnChangeHardCap),
        CHEAT(OnChangeSupHardCap),
        CHEAT(OnAddPassLevelCount),
        CHEAT(OnOldToNewCar),
        CHEAT(OnNewToOldCar),
        CHEAT(OnClickAddScrewNut),
        CHEAT(OnClickAddScrewNut10),
        CHEAT(OnClickSwitchEnglishLanguage),
    };
    return handlers;
}

#undef CHEAT

}  // namespace

void DebugPanel::BindButton(Engine::Button& button, void (DebugPanel::*handler)()) {
    // The click handle is stored in the panel, so the subscription is held as long as the panel
    // keeps its list. The handler is a member pointer captured by value and called on this panel.
    mButtonClicks.push_back(button.onClick.Add([this, handler] { (this->*handler)(); }));
}

void RegisterDebugPanelType() {
    // Repeated calls, even from several threads, register the type once.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();  // its frame keeps clear of the notch (MenuSafeArea)
        Engine::RegisterComponentType<DebugPanel>("DebugPanel", [](DebugPanel& c, PropertyReader& p) {
            // Each key is spelled like the field it fills, and must match the template. Game
            // objects go through ReadObjectInto, while texts, sliders and inputs go through
            // ReadRefInto; the methods above test these pointers before using them.
            ReadObjectInto(p, "mPanel", c.mPanel);
            ReadObjectInto(p, "mJumpPanel", c.mJumpPanel);
            ReadRefInto(p, "mJumpToLevel", c.mJumpToLevel);
            ReadObjectInto(p, "mCmpPanel", c.mCmpPanel);
            ReadRefInto(p, "mCmpTestId", c.mCmpTestId);
            ReadRefInto(p, "text_plan", c.text_plan);
            ReadRefInto(p, "text_plan2", c.text_plan2);
            ReadRefInto(p, "rateSlider", c.rateSlider);
            ReadRefInto(p, "speedText", c.speedText);
            ReadRefInto(p, "text_rewardState", c.text_rewardState);
            ReadRefInto(p, "text_switch_language", c.text_switch_language);
            ReadRefInto(p, "input_refitCount", c.input_refitCount);
            ReadRefInto(p, "input_normalCap", c.input_normalCap);
            ReadRefInto(p, "input_hardCap", c.input_hardCap);
            ReadRefInto(p, "input_supHardCap", c.input_supHardCap);
            ReadRefInto(p, "input_addPassLevelCount", c.input_addPassLevelCount);
            ReadRefInto(p, "versionText", c.versionText);
            ReadRefInto(p, "text_groupIndx", c.text_groupIndx);
            ReadRefInto(p, "text_dd", c.text_dd);
            ReadRefInto(p, "text_showChainToken", c.text_showChainToken);
            for (const HandlerKey& entry : ButtonHandlers()) {
                const Handler handler = entry.handler;
                if (!handler) {
                    // The key is still read, with a callback that drops the button; skipping the
                    // call would leave the reader with a key nobody asked for.
                    p.ReadReference(entry.key, std::function<void(Engine::Button&)>([](Engine::Button&) {}));
                    continue;
                }
                // The callback holds the panel by reference, so the panel must stay in place until
                // the reader has resolved the button. The handler is copied, so it does not depend
                // on the loop variable.
                p.ReadReference(entry.key, std::function<void(Engine::Button&)>(
                                               [&c, handler](Engine::Button& b) { c.BindButton(b, handler); }));
            }
        });
    });
}

}  // namespace Tavol::Common
