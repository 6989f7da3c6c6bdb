#pragma once
// The counters that rewards fly to: a prop's count in a text. When created
// (as its panel is built, before the panel's own set-up grants anything) the
// widget shows the prop's total (stored plus pending); afterwards it
// follows the stored count, and when GamePropCountTextChangeEvent names its
// prop it rolls the number shown from BeginCount to EndCount over
// DurationTime seconds (the counting-up at the end of a flight).
//
// PropCountWidget is the shared body; WrenchTokenWidget (1007) is the
// garage's, CoinWidget and HeartWidget are the hall's. The count text is the
// template's "CountText" reference.
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "framework/property.h"

namespace Tavol::Common {

struct GamePropCountTextChangeEvent;
class GameDataModel;

class PropCountWidget : public Engine::Component {
public:
    Engine::Text* CountText = nullptr;  // set by the template

    // The architecture every counter reads; unset, the platform bridge's.
    static Tavol::Framework::IArchitecture* GetArchitecture();

    virtual int PropId() const = 0;
    // What the text shows now (-1 before the widget has woken).
    int ShownCount() const { return mShown; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Show(int count);
    void OnStoredCountChanged(const int& count);
    void OnCountTextChange(const GamePropCountTextChangeEvent& e);

private:

    Tavol::Framework::CustomDisposable mStoredBinding;
    Tavol::Framework::UnRegisterHandle mEventHandle;
    Engine::Tween mRoll;
    int mShown = -1;
};

class WrenchTokenWidget : public PropCountWidget {
public:
    static constexpr int kPropId = 1007;
    int PropId() const override { return kPropId; }

    // The garage's names for the shared parts: the count text, the inventory
    // model (taken when the widget wakes) and the prop it counts.
    Engine::Text*& text_wrenchTokenCount = CountText;
    GameDataModel* mGameDataModel = nullptr;
    int mPropId = kPropId;

    // Writes a stored count as it changes.
    void OnTokenCountChange(int value) { OnStoredCountChanged(value); }
    // Rolls the number at the end of a flight.
    void OnGamePropCountTextChangeEvent(const GamePropCountTextChangeEvent& e) { OnCountTextChange(e); }

protected:
    void Awake() override;
};

// Template names of the counters of this layer ("WrenchTokenWidget"),
// idempotent.
void RegisterPropCountWidgetType();

}  // namespace Tavol::Common
