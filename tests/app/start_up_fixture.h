#pragma once
// A whole start-up in a test: a fresh game architecture (created, as in the
// game, on the start-up component's first use of it) that writes every
// registration and every command it runs to one trace, the recording SDK
// doubles, a stepped clock, and optionally a loopback game server. The trace
// also gets the server events start-up sends, the reports and each switch
// of the active scene, so one list shows the order of everything.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/game_architecture.h"
#include "app/user_model.h"
#include "app/game_services.h"
#include "app/loading_scene.h"
#include "app/start_up_scene.h"
#include "engine/scene/app.h"
#include "engine/platform/http.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "framework/timer.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_resource_load_controller.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "services/config_controller.h"
#include "services/platform.h"
#include "tests/support/recording_sdks.h"
#include "services/server_def.h"
#include "services/web_common_controller.h"
#include "services/web_events.h"
#include "services/web_manager.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"
#include "ui/ui_kit.h"
#include "framework/architecture_locator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "devtools/debug_panel.h"
#include "hall/setting_panel.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/guide_panel.h"
#include "liveops/win_streak_model.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_layer.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/panels/game_victory_panel.h"
#include "resources/resource_paths.h"
#include "tests/support/puzzle_board_support.h"
#include "ui/widgets/scale_ani_btn.h"

namespace StartUpTesting {

// What a loopback game server was sent, from its own threads.
struct SeenRequests {
    std::mutex lock;
    std::vector<std::string> paths;
    std::vector<httplib::Headers> headers;
    std::vector<httplib::Params> forms;
    std::vector<std::string> bodies;  // the raw form, its fields in the order sent
    void Add(const httplib::Request& req) {
        std::lock_guard guard(lock);
        paths.push_back(req.path);
        headers.push_back(req.headers);
        forms.push_back(req.params);
        bodies.push_back(req.body);
    }
    bool Has(const std::string& path) {
        std::lock_guard guard(lock);
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
    // The field names of the first post to the path, in the order sent.
    std::vector<std::string> FieldOrder(const std::string& path) {
        std::lock_guard guard(lock);
        std::vector<std::string> names;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] != path) continue;
            std::string_view body = bodies[i];
            while (!body.empty()) {
                const size_t amp = body.find('&');
                const std::string_view field = body.substr(0, amp);
                names.emplace_back(field.substr(0, field.find('=')));
                if (amp == std::string_view::npos) break;
                body.remove_prefix(amp + 1);
            }
            break;
        }
        return names;
    }
};

using namespace Tavol::Common;

// "Tavol::Common::InitLevelCommand" -> "InitLevelCommand".
inline std::string ShortName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

class TracedGame final : public GameArchitecture {
public:
    explicit TracedGame(std::vector<std::string>& trace) : mTrace(trace) {}
    TracedGame& Start() {
        Init();
        InitPending();
        return *this;
    }

protected:
    void DoRegisterModel(std::type_index key, std::shared_ptr<void> owner, Tavol::Framework::IModel& model) override {
        mTrace.push_back("register " + ShortName(typeid(model)));
        ArchitectureBase::DoRegisterModel(key, std::move(owner), model);
    }
    void DoRegisterUtility(std::type_index key, std::shared_ptr<void> owner) override {
        mTrace.push_back("register " + Short(key));
        ArchitectureBase::DoRegisterUtility(key, std::move(owner));
    }
    void DoRegisterController(std::shared_ptr<Tavol::Framework::IController> controller) override {
        mTrace.push_back("register " + ShortName(typeid(*controller)));
        ArchitectureBase::DoRegisterController(std::move(controller));
    }
    void ExecuteCommand(Tavol::Framework::ICommand& command) override {
        mTrace.push_back("command " + ShortName(typeid(command)));
        ArchitectureBase::ExecuteCommand(command);
    }

private:
    static std::string Short(std::type_index key) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : key.name();
        std::free(demangled);
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    std::vector<std::string>& mTrace;
};

// Whether `expected` appears in `trace` in this order (other entries between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& trace,
                                          const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < trace.size() && trace[at] != want) ++at;
        if (at == trace.size()) {
            std::string shown;
            for (const auto& t : trace) shown += "\n  " + t;
            return ::testing::AssertionFailure() << "\"" << want << "\" missing or out of order in:" << shown;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class StartUpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Fresh plain singletons: each keeps once-per-run state.
        Platform::Instance()->OnDestroy();
        Tavol::Framework::Timer::RemoveAll();
        GuideManager::Instance()->OnDestroy();
        Tavol::Framework::UIKit::ClearUIPanelStack();
        Tavol::Framework::UIKit::Table().Clear();
        sdks = Tavol::Sdk::RecordingSdks::Install();
        mLogSink = Engine::AddLogSink([this](Engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        // Nothing reaches the internet: an unused loopback port unless a test starts a server.
        UseServer("http://127.0.0.1:9");
        if (WithRealRenderer()) mRealRenderer = h.UseRealRenderer();
        h.EnableUi();
        RegisterGameComponentTypes();
        InstallGameServices([this]() -> Tavol::Framework::IArchitecture* { return Game(); });
        mSceneHook = h.App().AddPhaseHook(Engine::Phase::Destruction, [this] { NoteScene(); });
    }
    void TearDown() override {
        // The countdown kit is process-wide; this game's timers go with it.
        Tavol::Framework::Timer::RemoveAll();
        mSceneHook.Reset();
        Engine::RemoveLogSink(mLogSink);
        Tavol::Framework::UIKit::ClearUIPanelStack();
        Tavol::Framework::UIKit::Table().Clear();
    }

    // Pixel tests draw with GL offscreen instead of the null renderer.
    virtual bool WithRealRenderer() const { return false; }
    bool mRealRenderer = false;

    void UseServer(const std::string& address) {
        Tavol::Net::ServerDef::SetEndpoint(Tavol::Net::ServerEndpoint::Outer, address);
        Tavol::Net::WebProxy::Instance()->rootUrl = Tavol::Net::ServerDef::GetServerHost();
    }

    // The architecture, created on first use as the game's is.
    TracedGame* Game() {
        if (!mGame) {
            mGame = std::make_unique<TracedGame>(trace);
            mGame->Start();
            auto note = [this](std::string entry) { trace.push_back(std::move(entry)); };
            mGame->RegisterEvent<WebUserLoginEvent>([note](const WebUserLoginEvent&) { note("event WebUserLoginEvent"); }).KeepForever();
            mGame->RegisterEvent<WebGetClientConfigEvent>(
                [note](const WebGetClientConfigEvent&) { note("event WebGetClientConfigEvent"); }).KeepForever();
            mGame->RegisterEvent<WebGetVersionConfigEvent>(
                [note](const WebGetVersionConfigEvent&) { note("event WebGetVersionConfigEvent"); }).KeepForever();
            mGame->RegisterEvent<WebPostReportEvent>([this](const WebPostReportEvent& e) {
                trace.push_back("report " + e.eventType + (e.value.empty() ? "" : " " + e.value));
                reports.push_back(e);
            }).KeepForever();
        }
        return mGame.get();
    }

    // Vehicle 1's steps before `step` recorded as bought and shown.
    void VehicleOneBoughtBefore(int step) {
        const TruckTables tables = TruckFunc::Instance()->Tables();
        TruckModel& model = *Game()->GetModel<TruckModel>();
        TruckPerVehicleData& record = model.TruckPerVehicleDatasDic[1];
        record.truckId = 1;
        record.needEnterTruck = false;
        for (const auto& [id, row] : tables.step.data.at(1)) {
            if (id >= step) continue;
            TruckPerStepData bought;
            bought.truckId = 1;
            bought.buildId = id;
            bought.stepType = row.type;
            bought.isFinished = true;
            bought.isUiAnimFinished = true;
            if (row.type == static_cast<int>(TruckStepType::ChangeHeight)) bought.customValue = 500;
            record.truckPerStepDatasDic[id] = bought;
        }
        model.Save();
    }
    // A profile with vehicle 1's every step bought and shown but its last
    // (the delivery) and 500 wrench tokens; answers that step's number.
    int VehicleOneStepShort() {
        const TruckTables tables = TruckFunc::Instance()->Tables();
        int last = 0;
        for (const auto& [id, row] : tables.step.data.at(1)) last = std::max(last, id);
        VehicleOneBoughtBefore(last);
        Game()->GetModel<GameDataModel>()->SavePropCount(PropID::WrenchToken, 500);
        return last;
    }
    // Purchases go to the desktop store `store`; the rest stays the recording doubles.
    void UseDesktopStore(std::shared_ptr<Tavol::Sdk::IStoreSdk> store) {
        Tavol::Sdk::SdkLayerSet layers = sdks->Layers();
        layers.store = std::move(store);
        Tavol::Sdk::SdkLayers::Install(layers);
    }

    // Builds the start-up scene; its component wakes at once.
    LoadingScene* Boot() {
        loading = LoadStartUpScene();
        return loading;
    }
    // Steps frames (pumping the HTTP client) until done() or the frame limit.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.0);
        }
        return done();
    }
    bool ReachHall(bool answerAds = true) {
        if (answerAds) AnswerAds();
        return StepUntil([this] { return loading && loading->HallReached(); });
    }
    // The ad SDK's start is answered once the ad layer asked for it.
    void AnswerAds() {
        StepUntil([this] { return !sdks->log->CallsOf("Ads.Initialize").empty(); }, 600);
        sdks->ads->AnswerInitialize(true);
    }
    bool Logged(std::string_view part) const {
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    size_t Count(std::string_view entry) const {
        size_t n = 0;
        for (const auto& t : trace) n += t == entry;
        return n;
    }

    // Declared in the order they must outlive each other: the world (and
    // its components, which still talk to the architecture as they go)
    // goes first, then the architecture, then the seams are put back.
    struct RestoreSeams {
        ~RestoreSeams() {
            InstallGameServices();
            Tavol::Framework::ArchitectureLocator::Reset();  // no test after this one reaches the game's own
            Tavol::Net::ServerDef::SetEndpoint(Tavol::Net::ServerEndpoint::Outer, std::nullopt);
            Tavol::Net::WebProxy::Instance()->rootUrl = Tavol::Net::ServerDef::GetServerHost();
            Tavol::Sdk::SdkLayers::UseDesktop();
        }
    } mRestore;
    std::vector<std::string> trace;
    std::vector<WebPostReportEvent> reports;
    std::vector<std::string> logLines;
    std::unique_ptr<TracedGame> mGame;
    Tavol::Testing::Harness h;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    LoadingScene* loading = nullptr;

private:
    void NoteScene() {
        const std::string& name = h.App().Scenes().ActiveScene().Name();
        if (name != mLastScene) {
            mLastScene = name;
            trace.push_back("scene " + name);
        }
    }

    int mLogSink = 0;
    Engine::Subscription mSceneHook;
    std::string mLastScene;
};

// The design position Harness::Tap takes for the spot an object is drawn
// at: a rect's centre, or a plain object's pivot, in its root canvas's units,
// scaled to screen pixels by the canvas scaler and back to design units by
// the input layer.
inline glm::vec2 TapPosOf(const Engine::GameObject& object) {
    Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
    if (!canvas) return {-1, -1};
    canvas = canvas->RootCanvas();
    glm::vec2 canvasPos;
    if (const Engine::RectTransform* rect = object.GetRectTransform()) {
        const Engine::RectF r = Engine::CanvasRectOf(*rect);
        canvasPos = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    } else {
        // The root canvas's pivot is its lower left corner, canvas (0, 0).
        canvasPos = glm::vec2(object.GetTransform().Position() - canvas->GetGameObject().GetTransform().Position());
    }
    return Engine::Input::ScreenToDesign(canvasPos * canvas->ScaleFactor());
}

// A player in the hall: taps what is drawn, follows the pop-ups the hall
// opens and plays levels through to their end.
class HallPlayerFixture : public StartUpFixture {
protected:
    static constexpr int kFrameBudget = 60 * 240;

    using UIKit = Tavol::Framework::UIKit;
    TruckMainPanel* MainPanel() { return UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL); }
    GamingPanel* PlayingScreen() { return UIKit::GetPanel<GamingPanel>(TemplateRes::GAMING_PANEL); }
    GameVictoryPanel* Victory() { return UIKit::GetPanel<GameVictoryPanel>(TemplateRes::GAME_VICTORY_PANEL); }
    GamePlayController* Board() {
        Engine::GameObject* host = loading && loading->GameLayer ? loading->GameLayer->Find(kPuzzleBoardHostName)
                                                                 : nullptr;
        return host ? host->GetComponent<GamePlayController>() : nullptr;
    }
    LevelModel* Levels() { return Game()->GetModel<LevelModel>(); }

public:
    // A player past the tutorial at `level` who has seen every feature's
    // unlock but `fresh` (none when fresh is negative), so that the hall pops
    // up nothing but what a case brings about.
    void PlayerAt(int level, int fresh = -1) {
        constexpr int kSeenLong = 10000;
        GuideModel* guide = Game()->GetModel<GuideModel>();
        guide->isShowGuide.Value(false);
        for (std::string_view step : {GuideConst::GUIDE_1001, GuideConst::GUIDE_1002, GuideConst::GUIDE_1003,
                                      GuideConst::GUIDE_1004, GuideConst::GUIDE_1004_2})
            guide->completeGuideMap[std::string(step)] = true;
        guide->SaveGuideCompleteData();
        At(level);
        UserModel* user = Game()->GetModel<UserModel>();
        for (int type = 0; type < cfg::kUnlockTypeCount; ++type)
            if (type != fresh) user->SetFunUnlock(static_cast<cfg::UnlockType>(type), kSeenLong);
        // The win streak's first showing, after the first win at its level.
        if (fresh != static_cast<int>(cfg::UnlockType::WIN_STREAK))
            Game()->GetModel<WinStreakModel>()->IsFirstUnlocked.Value(false);
    }
    void At(int level) { Levels()->SetLevelNum(level); }
    // The names of the open panels, for a failure's message.
    std::string OpenPanels() {
        std::string open = " (open:";
        for (Tavol::Framework::UIPanel* panel : UIKit::Table().All()) open += " " + panel->GetGameObject().Name();
        return open + ")";
    }

protected:

    // Waits for the garage's main panel to show its content (after the
    // vehicle has driven in), then taps Play.
    ::testing::AssertionResult TapPlay() {
        // A first vehicle drives in and its arrival dialogue opens: the
        // player skips it, and the hall shows when it closes.
        auto story = [] { return UIKit::GetPanel(TemplateRes::STORY_PANEL); };
        if (!StepUntil([&] { return (MainPanel() && MainPanel()->IsContentShown()) || story(); }))
            return ::testing::AssertionFailure() << "neither the hall nor the arrival dialogue showed";
        if (story()) {
            Engine::GameObject* skip = story()->GetGameObject().Find("btn_skip");
            if (!skip) return ::testing::AssertionFailure() << "the dialogue has no skip button";
            const glm::vec2 skipAt = TapPosOf(*skip);
            StepUntil([&] { return OnTop(*skip, skipAt); }, 600);
            h.Tap(skipAt);
        }
        if (!StepUntil([this] { return MainPanel() && MainPanel()->IsContentShown(); }))
            return ::testing::AssertionFailure() << "the main panel never entered";
        Engine::GameObject* play = MainPanel()->GetGameObject().Find(TruckMainPanel::kPlayButtonPath);
        if (!play || !play->ActiveInHierarchy()) return ::testing::AssertionFailure() << "no Play button shown";
        // A player taps once nothing lies over the button (the roller door
        // goes up after the garage is back).
        const glm::vec2 at = TapPosOf(*play);
        // Back from a won level the hall's pop-ups may open over it (the
        // refit panel, a tutorial step): the player closes them first.
        auto closePopUps = [] {
            for (const std::string* name : {&TemplateRes::TRUCK_REFIT_PANEL, &TemplateRes::GUIDE_PANEL})
                if (UIKit::GetPanel(*name)) UIKit::ClosePanel(*name);
        };
        if (!StepUntil([&] { closePopUps(); return OnTop(*play, at); }, 600))
            return ::testing::AssertionFailure() << "the Play button stays covered";
        h.Tap(at);
        return ::testing::AssertionSuccess();
    }

    // The hall may ask something of the player before Play is free: a
    // vehicle's arrival dialogue, or after a win the refit panel with the
    // tutorial pointing at its row. Does what a player does (skips the
    // dialogue, taps what the guide points at, closes the refit panel) until
    // the hall is free again.
    ::testing::AssertionResult FollowTheHallUntilPlayIsFree() {
        int freeFrames = 0;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            h.StepFrame();
            if (auto* guide = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL)) {
                if (guide->IsWaitingForDelay() || !guide->mGuidePanelData) continue;
                // The tutorial pointing at Play is the hall come free: Play
                // is the player's next tap.
                if (guide->mGuidePanelData->guideId == GuideConst::GUIDE_1003) return ::testing::AssertionSuccess();
                for (const auto& button : guide->mGuidePanelData->allBtn) {
                    if (ScaleAniBtn* b = button.Get(); b && b->GetGameObject().ActiveInHierarchy()) {
                        h.Tap(TapPosOf(b->GetGameObject()));
                        break;
                    }
                }
                continue;
            }
            // A vehicle's arrival dialogue: the player skips it.
            if (Tavol::Framework::UIPanel* story = UIKit::GetPanel(TemplateRes::STORY_PANEL)) {
                Engine::GameObject* skip = story->GetGameObject().Find("btn_skip");
                if (skip && skip->ActiveInHierarchy() && OnTop(*skip, TapPosOf(*skip))) h.Tap(TapPosOf(*skip));
                continue;
            }
            // A feature's first showing (the 7-day reward, the spin wheel):
            // the player closes it.
            if (Engine::GameObject* close = OpenFeaturePopUpClose()) {
                if (close->ActiveInHierarchy() && OnTop(*close, TapPosOf(*close))) h.Tap(TapPosOf(*close));
                continue;
            }
            if (auto* refit = UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL)) {
                if (Engine::GameObject* close = refit->GetGameObject().Find("Frame/btn_close");
                    close && close->ActiveInHierarchy() && OnTop(*close, TapPosOf(*close))) {
                    h.Tap(TapPosOf(*close));
                }
                continue;
            }
            // Free once Play has stayed uncovered for a second (the refit
            // panel opens a moment after the hall is back).
            Engine::GameObject* play =
                MainPanel() && MainPanel()->HasEntered() ? MainPanel()->GetGameObject().Find(TruckMainPanel::kPlayButtonPath)
                                                         : nullptr;
            freeFrames = play && OnTop(*play, TapPosOf(*play)) ? freeFrames + 1 : 0;
            if (freeFrames >= 60) return ::testing::AssertionSuccess();
        }
        auto* refit = UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL);
        Engine::GameObject* close = refit ? refit->GetGameObject().Find("Frame/btn_close") : nullptr;
        Engine::GameObject* play = MainPanel() ? MainPanel()->GetGameObject().Find(TruckMainPanel::kPlayButtonPath) : nullptr;
        const Engine::Graphic* top = play ? h.Events()->RaycastTop(Engine::Input::DesignToScreen(TapPosOf(*play))) : nullptr;
        std::string open;
        for (Tavol::Framework::UIPanel* panel : UIKit::Table().All()) open += " " + panel->GetGameObject().Name();
        return ::testing::AssertionFailure() << "the hall never came free (open:" << open << "): refit " << (refit != nullptr) << " close "
                                             << (close ? close->ActiveInHierarchy() : -1) << " onTop "
                                             << (close ? OnTop(*close, TapPosOf(*close)) : -1) << " main "
                                             << (MainPanel() != nullptr) << " shown "
                                             << (MainPanel() ? MainPanel()->IsContentShown() : -1) << " play "
                                             << (play ? play->ActiveInHierarchy() : -1) << " top "
                                             << (top ? top->GetGameObject().Name() : std::string("none"));
    }

    // Steps frames with real time between them while bytes travel to a server.
    bool StepWithServer(const std::function<bool()>& done, double wallSeconds = 5.0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            h.StepFrame();
            Engine::HttpClient::Shared().WaitForActivity(0.005);
        }
        return done();
    }

#if TAVOL_DEBUG_ENTRY
    // The developer's way in: the hall's settings button, ten taps on the
    // settings panel's hidden spot, the access code typed, and the debug
    // panel shown. Null (with the failure added) when it never opens.
    DebugPanel* OpenDebugPanelFromTheHall(const std::string& code) {
        Engine::GameObject* settingsButton = MainPanel()->GetGameObject().Find(TruckMainPanel::kSettingButtonPath);
        if (!settingsButton || !TapWhenFree(*settingsButton)) {
            ADD_FAILURE() << "the hall's settings button cannot be tapped";
            return nullptr;
        }
        auto settings = [] { return UIKit::GetPanel<SettingPanel>(TemplateRes::SETTING_PANEL); };
        if (!StepUntil([&] { return settings() != nullptr; }, 120)) {
            ADD_FAILURE() << "the settings button opened no settings panel";
            return nullptr;
        }
        h.StepSeconds(0.6);
        Engine::GameObject& root = settings()->GetGameObject();
        for (int i = 0; i < 10; ++i) {
            h.Tap(TapPosOf(*root.Find("Frame/ActiveTest")));
            h.StepSeconds(0.35);
        }
        Engine::GameObject* entry = root.Find("Frame/debugObj");
        if (!entry || !entry->ActiveInHierarchy()) {
            ADD_FAILURE() << "ten taps show no code entry";
            return nullptr;
        }
        h.Tap(TapPosOf(*root.Find("Frame/debugObj/inputField")));
        Engine::Input::QueueText(code);
        h.StepFrames(2);
        h.Tap(TapPosOf(*root.Find("Frame/debugObj/BtnShow")));
        if (!StepUntil([] { return DebugPanel::OpenInstance() != nullptr; }, 120)) {
            ADD_FAILURE() << "no debug panel";
            return nullptr;
        }
        h.StepSeconds(0.5);
        return DebugPanel::OpenInstance();
    }
#endif  // TAVOL_DEBUG_ENTRY

    // --- The garage's refit panel, as a player uses it
    int Tokens() { return Game()->SendQuery(GetWrenchTokenCountQuery{}); }
    // Whether the current vehicle's step is recorded as bought.
    bool Bought(int step) {
        TruckModel* model = Game()->GetModel<TruckModel>();
        const TruckPerVehicleData* vehicle = model ? model->GetVehicle(model->TruckIndex) : nullptr;
        const TruckPerStepData* s = vehicle ? vehicle->truckPerStepDatasDic.Find(step) : nullptr;
        return s && s->isFinished;
    }
    TruckRefitPanel* Refit() { return UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL); }
    TruckMultiSelectOnePanel* Choice() {
        return UIKit::GetPanel<TruckMultiSelectOnePanel>(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL);
    }

    // Opens the refit panel from the hall (unless the hall has opened it
    // already) and taps the step's row.
    ::testing::AssertionResult BuyStep(int step) {
        if (!Refit()) {
            Engine::GameObject* refitBtn = MainPanel()->GetGameObject().Find(TruckMainPanel::kRefitButtonPath);
            if (!refitBtn) return ::testing::AssertionFailure() << "no refit button";
            if (auto r = TapWhenFree(*refitBtn); !r) return r;
        }
        if (!StepUntil([this] { return Refit() != nullptr; }, 120))
            return ::testing::AssertionFailure() << "the refit button opened no panel";
        // Input waits for the panel's opening: a player taps the row again
        // until the tokens start to fly or the step's options show (the panel
        // may close on the buy).
        auto buyButton = [&]() -> Engine::GameObject* {
            if (!Refit()) return nullptr;
            for (TruckRefitPanelContentItem* row : Refit()->GetGameObject().GetComponentsInChildren<TruckRefitPanelContentItem>())
                if (row->StepIndex() == step && row->Btn_refit()) return &row->Btn_refit()->GetGameObject();
            return nullptr;
        };
        const int tokens = Tokens();
        for (int frame = 0; frame < 60 * 10 && Tokens() == tokens && !Bought(step) && !Choice(); ++frame) {
            Engine::GameObject* buy = buyButton();
            if (buy && buy->ActiveInHierarchy() && OnTop(*buy, TapPosOf(*buy)) && frame % 30 == 0) h.Tap(TapPosOf(*buy));
            h.StepFrame();
        }
        if (Tokens() == tokens && !Bought(step) && !Choice())
            return ::testing::AssertionFailure() << "the row's button never bought step " << step;
        return ::testing::AssertionSuccess();
    }

    // Taps `object` once nothing covers it.
    ::testing::AssertionResult TapWhenFree(Engine::GameObject& object, int maxFrames = 60 * 10) {
        if (!StepUntil([&] { return object.ActiveInHierarchy() && OnTop(object, TapPosOf(object)); }, maxFrames))
        {
            const Engine::Graphic* top = h.Events()->RaycastTop(Engine::Input::DesignToScreen(TapPosOf(object)));
            return ::testing::AssertionFailure() << object.Name() << " stays covered or hidden (shown "
                                                 << object.ActiveInHierarchy() << ", top "
                                                 << (top ? top->GetGameObject().Name() : std::string("none")) << ")";
        }
        h.Tap(TapPosOf(object));
        return ::testing::AssertionSuccess();
    }

    // Taps a button of an open panel where it is drawn until done() holds
    // (a panel's buttons wait for its opening); a vehicle's arrival dialogue
    // opening over it is skipped first.
    ::testing::AssertionResult TapUntil(const std::string& panelName, const std::string& path,
                                        const std::function<bool()>& done) {
        for (int frame = 0; frame < 60 * 10 && !done(); ++frame) {
            SkipTheStory();
            Tavol::Framework::UIPanel* panel = UIKit::GetPanel(panelName);
            Engine::GameObject* button = panel ? panel->GetGameObject().Find(path) : nullptr;
            if (button && button->ActiveInHierarchy() && OnTop(*button, TapPosOf(*button)) && frame % 15 == 0)
                h.Tap(TapPosOf(*button));
            h.StepFrame();
        }
        if (done()) return ::testing::AssertionSuccess();
        Tavol::Framework::UIPanel* panel = UIKit::GetPanel(panelName);
        Engine::GameObject* button = panel ? panel->GetGameObject().Find(path) : nullptr;
        const Engine::Graphic* top =
            button ? h.Events()->RaycastTop(Engine::Input::DesignToScreen(TapPosOf(*button))) : nullptr;
        return ::testing::AssertionFailure() << path << " of " << panelName << " never did its work (found "
                                             << (button != nullptr) << ", shown "
                                             << (button && button->ActiveInHierarchy()) << ", top "
                                             << (top ? top->GetGameObject().Name() : std::string("none")) << ")";
    }
    // The vehicle's arrival dialogue may open over anything: the player skips it.
    void SkipTheStory() {
        if (Tavol::Framework::UIPanel* story = UIKit::GetPanel(TemplateRes::STORY_PANEL))
            if (Engine::GameObject* skip = story->GetGameObject().Find("btn_skip");
                skip && skip->ActiveInHierarchy() && OnTop(*skip, TapPosOf(*skip)))
                h.Tap(TapPosOf(*skip));
    }

    // From a free hall: Play, win, collect, and back to a free hall.
    ::testing::AssertionResult WinALevel() {
        if (auto r = WinALevelAndGoHome(); !r) return r;
        return FollowTheHallUntilPlayIsFree();
    }
    // From a free hall: Play, win, and home from the victory panel, up to the
    // hall's main panel showing (whatever the hall pops up then is left open).
    ::testing::AssertionResult WinALevelAndGoHome() {
        if (auto r = TapPlay(); !r) return r;
        if (!StepUntil([this] { return !Board()->Logical().AllGameNail().empty(); }, 600))
            return ::testing::AssertionFailure() << "Play built no board";
        h.StepFrames(2);
        PlayToTheEnd();
        if (!Board()->IsVictory()) return ::testing::AssertionFailure() << "the level was not won";
        if (!StepUntil([this] { return Victory() && Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy(); },
                       60 * 20))
            return ::testing::AssertionFailure() << "no victory panel";
        // Past the first level the victory leads to the next level: the
        // player goes home from it instead.
        Engine::GameObject* home = Victory()->GetGameObject().Find("ctn_top/ctn_widget/btn_home");
        if (!home) return ::testing::AssertionFailure() << "no home button";
        if (!StepUntil([&] {
                if (home->ActiveInHierarchy() && OnTop(*home, TapPosOf(*home))) h.Tap(TapPosOf(*home));
                return Victory() == nullptr;
            }, 60 * 20))
            return ::testing::AssertionFailure() << "the home button never led home";
        if (!StepUntil([this] { return MainPanel() && MainPanel()->IsContentShown(); }, 60 * 20))
            return ::testing::AssertionFailure() << "no hall after the win";
        return ::testing::AssertionSuccess();
    }

    // The close button of an open feature pop-up the hall shows on its own
    // when a feature unlocks or an offer is due; null when none is open.
    static Engine::GameObject* OpenFeaturePopUpClose() {
        const std::pair<const std::string*, const char*> popUps[] = {
            // A reward pop-up over the win streak's tower.
            {&TemplateRes::GAIN_REWARD_PANEL, "Frame/Collect"},
            {&TemplateRes::WIN_STREAK_PANEL, "Frame/btn_close"},
            {&TemplateRes::DAY_REWARD_PANEL, "Frame/btn_close"},
            {&TemplateRes::SPIN_PANEL, "CtnBody/btn_close"},
            {&TemplateRes::UNLOCK_PROP_PANEL, "Frame/btn_close"},
            {&TemplateRes::UNLOCK_NEW_FEATURE_PANEL, "Frame/btn_close"},
            {&TemplateRes::RATE_US_PANEL, "Frame/Close"},
            // The daily offers the hall pops up on its own.
            {&TemplateRes::REMOVE_ADS_PANEL, "Frame/Close"},
            {&TemplateRes::NEWBIE_PACK_PANEL, "Frame/Close"},
            {&TemplateRes::NUTS_TREASURE_PANEL, "Frame/Close"},
        };
        for (const auto& [name, close] : popUps)
            if (Tavol::Framework::UIPanel* panel = UIKit::GetPanel(*name))
                if (Engine::GameObject* button = panel->GetGameObject().Find(close)) return button;
        return nullptr;
    }

    // Whether a tap at `at` reaches `target` (or a child of it) first.
    bool OnTop(const Engine::GameObject& target, glm::vec2 at) {
        const Engine::Graphic* top = h.Events()->RaycastTop(Engine::Input::DesignToScreen(at));
        for (const Engine::GameObject* o = top ? &top->GetGameObject() : nullptr; o; o = o->Parent())
            if (o == &target) return true;
        return false;
    }

    // The built level's screw ids, in board order.
    std::vector<std::string> BoardScrewIds() {
        std::vector<std::string> ids;
        for (const auto& nail : Board()->Logical().AllLevelNail()) ids.push_back(nail->GetGameNailData().nailId);
        return ids;
    }
    static std::vector<std::string> ScrewIdsOf(const GameChildLevelData& level) {
        std::vector<std::string> ids;
        for (const auto& n : level.allUnderNailData) ids.push_back(n.nailId);
        for (const auto& b : level.allGameBoard)
            for (const auto& n : b.allNailData) ids.push_back(n.nailId);
        return ids;
    }
    static bool SameIds(std::vector<std::string> a, std::vector<std::string> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    }

    // The scripted player taps screws on screen until the level is won or lost.
    int PlayToTheEnd() {
        Tavol::Testing::ScrewTapRule rule;
        auto onScreen = [](const GameNail& nail) {
            const glm::vec2 p = TapPosOf(*nail.CurView());
            return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280;
        };
        int taps = 0;
        for (int frames = 0; frames < kFrameBudget; ++frames) {
            GamePlayController* play = Board();
            if (play->IsVictory() || play->LastFailType() != GameFailType::None) break;
            // A feature reached at this level pops up over the board first:
            // the player closes it, then plays.
            if (Engine::GameObject* close = OpenFeaturePopUpClose()) {
                if (close->ActiveInHierarchy() && OnTop(*close, TapPosOf(*close)) && frames % 10 == 0)
                    h.Tap(TapPosOf(*close));
                h.StepFrame();
                continue;
            }
            GameNail* nail = play->Boxes().BoxMoving() ? nullptr : rule.Pick(*play, onScreen);
            if (!nail) {
                h.StepFrame();
                continue;
            }
            h.Tap(TapPosOf(*nail->CurView()));
            ++taps;
            h.StepFrames(6);
        }
        return taps;
    }
};

}  // namespace StartUpTesting
