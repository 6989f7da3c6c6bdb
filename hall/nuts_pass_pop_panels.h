#pragma once
// The season pass's small panels around its main panel, the commands that
// open them, and its hall widget:
// - NutsPassStartPanel begins a phase and opens the main panel;
// - NutsPassDesPanel, the rules, pops its lines in one after another;
// - NutsPassPhaseActivatePanel sells the premium track in two products (shop
//   packages 17 and 18): a button only sends the order, the delivery grants;
// - NutsPassTipEndPanel, the last-day tip;
// - NutsPassPhaseEndPanel, a phase ended with nothing left to collect;
// - NutsPassUnclaimedRewardPopPanel, the rewards collected for the player at
//   the end of a phase; coins fly to the counter when it closes and the rest
//   is booked then too;
// - NutsPassWidget in the hall: time left, a red dot for claimable rewards,
//   and a tap opens the main panel. It shows only once the running phase has
//   been put before the player.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_pass_pop_commands.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// Opens the main panel while the pass can be shown.
class OpenNutsPassPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// A panel whose only buttons close it (and count as covering a level when
// asked to).
class NutsPassSimplePanel : public Tavol::Framework::UIPanel {
public:
    void OnCloseBtnClick();
    void BindCloseButton(Engine::CallbackList<>& onClick);

protected:
    explicit NutsPassSimplePanel(bool coversLevel) : mCoversLevel(coversLevel) {}
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

public:
    // Registrations dropped when the panel closes, and its buttons.
    std::vector<Tavol::Framework::UnRegisterHandle> mEvents;
    std::vector<Engine::Subscription> mClicks;

private:
    bool mCoversLevel;
};

class NutsPassStartPanel : public NutsPassSimplePanel {
public:
    NutsPassStartPanel() : NutsPassSimplePanel(true) {}
    void OnStartBtnClick();
};

class NutsPassDesPanel : public NutsPassSimplePanel {
public:
    NutsPassDesPanel() : NutsPassSimplePanel(true) {}
    Engine::Sequence mSequence;
    Engine::GameObject* ctn_body = nullptr;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
};

class NutsPassPhaseActivatePanel : public NutsPassSimplePanel {
public:
    static constexpr int kGoldPassPackage = 17;
    static constexpr int kPremiumPackage = 18;

    NutsPassPhaseActivatePanel() : NutsPassSimplePanel(true) {}
    Engine::Text* text_time = nullptr;
    Engine::GameObject* ctn_downHaveAd = nullptr;
    Engine::GameObject* ctn_downNoAd = nullptr;
    Engine::Text* text_costGoldPass = nullptr;
    Engine::Text* text_costPremium = nullptr;
    // A player without ads still buys the pass: the gold pass's button and
    // price in ctn_downNoAd.
    Engine::Text* text_costGoldPassNoAd = nullptr;

    void OnClickGoldPassBtn();
    void OnClickPremiumBtn();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;

private:
    void Buy(int package);
};

class NutsPassTipEndPanel : public NutsPassSimplePanel {
public:
    NutsPassTipEndPanel() : NutsPassSimplePanel(true) {}
    Engine::Text* text_time = nullptr;
    Engine::Text* text_des = nullptr;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
};

class NutsPassPhaseEndPanel : public NutsPassSimplePanel {
public:
    NutsPassPhaseEndPanel() : NutsPassSimplePanel(false) {}
};

class NutsPassUnclaimedRewardPopPanel : public Tavol::Framework::UIPanel {
public:
    Engine::GameObject* RewardRow1 = nullptr;
    Engine::GameObject* RewardRow2 = nullptr;
    Engine::GameObject* RewardItemTemplate = nullptr;
    std::shared_ptr<NutsPassUnclaimedRewardPopPanelData> mData;

    void OnPanelClick();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void BuildRows();
    Tavol::Framework::UnRegisterHandle mClick;
    bool mClosing = false;
};

class NutsPassWidget : public Engine::Component {
public:
    std::vector<Tavol::Framework::UnRegisterHandle> UnregisterList;
    Engine::Text* text_time = nullptr;
    Engine::GameObject* img_redPoint = nullptr;

    void OnBtnClick();
    void BindButton(Engine::CallbackList<>& onClick);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
};

// Connects the pass to the level flow and the pop-up scheduler: a won level
// adds its screw nut, the victory panel's questions about the pass are
// answered and its pass panel opens, and the scheduler's start and daily
// pop-ups open the start and main panels. The application installs one for
// its architecture at start-up; it is not a registered controller.
class NutsPassLevelLink final : public Tavol::Framework::ICanRegisterEvent,
                                public Tavol::Framework::ICanSendCommand,
                                public Tavol::Framework::ICanSendQuery {
public:
    // Replaces any link installed before, for whichever architecture.
    static void Install(Tavol::Framework::IArchitecture* architecture);
    // Takes the link out when `architecture` installed it.
    static void UninstallFor(const Tavol::Framework::IArchitecture* architecture);

    explicit NutsPassLevelLink(Tavol::Framework::IArchitecture& architecture);
    ~NutsPassLevelLink() override;
    NutsPassLevelLink(const NutsPassLevelLink&) = delete;
    NutsPassLevelLink& operator=(const NutsPassLevelLink&) = delete;

    Tavol::Framework::IArchitecture* GetArchitecture() const override { return mArchitecture; }

private:
    Tavol::Framework::IArchitecture* mArchitecture;
    Tavol::Framework::UnRegisterHandle mScrewNut;
};

// The time texts of the pass's panels: "Pass_prompt_finished" once the
// phase is over, the three-part countdown before.
std::string NutsPassTimeText(int64_t seconds);

void RegisterNutsPassPanelTypes();

}  // namespace Tavol::Common
