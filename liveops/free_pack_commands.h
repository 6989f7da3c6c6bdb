#pragma once
// The free pack's commands and queries over FreePackModel: the event's
// switch-on, the next hour after the timed reward, the ad rewards' index,
// the rewards of an index and whether the event may show (the server's
// switch, else the player's A/B group).
//
// Frame loop only.
#include <functional>
#include <map>

#include "framework/architecture.h"

namespace Tavol::Common {

struct AddFreePackRewardIndexEvent {
    int Index = 0;  // the new CanClaimFreeRewardIndex
};

// The player's big A/B group (1 or 2); the application installs it, 1 until then.
struct FreePackAbSource {
    static void Install(std::function<int()> bigABTest);
    static int BigABTest();
};

#define TAVOL_FREE_PACK_COMMAND(Name)                       \
    class Name : public Tavol::Framework::AbstractCommand { \
    protected:                                              \
        void HandleModelData() override;                    \
        void HandleEvent() override {}                      \
    };

// The hook the in-level scheduler calls while the event is off; no rule
// turns the event on yet, so it does nothing.
TAVOL_FREE_PACK_COMMAND(CheckBeginFreePackActivityCommand)
TAVOL_FREE_PACK_COMMAND(BeginFreePackActivityCommand)
TAVOL_FREE_PACK_COMMAND(ContinueFreePackTimerCommand)
TAVOL_FREE_PACK_COMMAND(AddFreePackRewardIndexCommand)

#undef TAVOL_FREE_PACK_COMMAND

// Opens the panel (layer Panel, scale, "common.ab") when IsCanShowFreePackQuery allows.
class OpenFreePackPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

class GetFreePackRewardDataFromIndexQuery : public Tavol::Framework::AbstractQuery<std::map<int, int>> {
public:
    explicit GetFreePackRewardDataFromIndexQuery(int index) : mIndex(index) {}

protected:
    std::map<int, int> OnDo() override;

private:
    int mIndex;
};

class GetFreePackCanClaimRewardIndexQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

class IsHaveFreePackActivityBigABTestQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class IsCanShowFreePackQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// Set by the hall (which owns the panel) so the open command can reach it.
struct FreePackPanelOpener {
    static void Install(std::function<void()> open);
    static void Open();
};

}  // namespace Tavol::Common
