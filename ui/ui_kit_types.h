#pragma once
// The small vocabulary of the panel kit: the layer a panel lives in, the
// effect it opens and closes with, its life-cycle state, and the records that
// travel with it (its data record, what the manager remembers of it, and the
// parameters of one open or search).
//
// Data records are shared: the caller hands one to UIKit::OpenPanel, the panel
// keeps it, and the back stack may keep it to re-open the panel later.
#include <memory>
#include <string>
#include <string_view>

#include "framework/safe_object_pool.h"

namespace Tavol::Framework {

// Panel layers; each has its container in the root, stacked in ascending
// order, so a higher layer always draws above a lower one.
enum class UILevel {
    AlwayBottom = -3,
    Bg = -2,
    Menu = -1,
    AnimationUnder = 0,
    NavigationPanelLower = 1,
    NavigationPanel = 2,
    GuideHand = 3,
    Panel = 4,
    PopUI = 5,
    AnimationOn = 6,
    Guide = 7,
    Toast = 8,
    Forward = 9,
    Net = 10,
    Tip = 11,
    AlwayTop = 100,
};

inline constexpr UILevel kAllUILevels[] = {
    UILevel::AlwayBottom, UILevel::Bg,    UILevel::Menu,      UILevel::AnimationUnder,
    UILevel::NavigationPanelLower, UILevel::NavigationPanel, UILevel::GuideHand, UILevel::Panel,
    UILevel::PopUI,       UILevel::AnimationOn, UILevel::Guide, UILevel::Toast,
    UILevel::Forward,     UILevel::Net,   UILevel::Tip,       UILevel::AlwayTop,
};

// The member's name, which is also its container's name; "" for a value
// outside the enumeration.
std::string_view UILevelName(UILevel level);

// How a panel appears and goes away.
enum class PanelOpenAction { Normal = 0, Scale = 1, Fade = 2, HallMove = 3, FadeMove = 4, Nothing = 5 };

enum class PanelState { Opening = 0, Show = 1, Hide = 2, Closed = 3 };

enum class PanelOpenType { Single = 0, Multiple = 1 };

// Marker of panel data records.
class IUIData {
public:
    virtual ~IUIData() = default;
};

// Base of every panel's own data record; a panel tests the record it gets
// for its own class and ignores any other.
class UIPanelData : public IUIData {};

using UIDataPtr = std::shared_ptr<IUIData>;

// What the manager remembers of one open panel; the back stack keeps it to
// re-open the panel as a fresh instance. Pooled: Allocate hands one out, and
// it goes back to the pool when its last holder lets go (it is shared with
// the back stack), clearing everything but its level.
struct PanelInfo : PooledRecord<PanelInfo> {
    UIDataPtr UIData;
    UILevel Level = UILevel::Panel;
    std::string AssetBundleName;
    std::string SceneObjName;  // the template path
    std::string PanelType;     // the panel's class name, when known

    void Init(std::string sceneObjName, UILevel level, UIDataPtr uiData, std::string panelType,
              std::string assetBundleName) {
        SceneObjName = std::move(sceneObjName);
        Level = level;
        UIData = std::move(uiData);
        PanelType = std::move(panelType);
        AssetBundleName = std::move(assetBundleName);
    }

    void OnRecycled() override {
        UIData.reset();
        AssetBundleName.clear();
        SceneObjName.clear();
        PanelType.clear();
    }
};

class UIPanel;

// The parameters of one search or open; lives for one call only. The manager
// takes them from their pool (Allocate); going back restores every default.
struct PanelSearchKeys : PooledRecord<PanelSearchKeys> {
    std::string PanelType;        // object name when SceneObjName is empty
    std::string AssetBundleName;  // "common.ab" for every panel of the game
    std::string SceneObjName;     // the template path: the object's name and its table key
    UILevel Level = UILevel::Panel;
    UIDataPtr UIData;
    UIPanel* Panel = nullptr;     // when set, searches match this instance only
    PanelOpenType OpenType = PanelOpenType::Single;
    PanelOpenAction OpenAction = PanelOpenAction::Scale;
    bool OpenAudio = true;
    bool CloseAudio = true;

    // "PanelSearchKeys PanelType:... AssetBundleName:... GameObjName:... Level:... UIData:..."
    std::string ToString() const;

    void OnRecycled() override {
        PanelType.clear();
        AssetBundleName.clear();
        SceneObjName.clear();
        Level = UILevel::Panel;
        UIData.reset();
        Panel = nullptr;
        OpenType = PanelOpenType::Single;
        OpenAction = PanelOpenAction::Scale;
        OpenAudio = true;
        CloseAudio = true;
    }
};

}  // namespace Tavol::Framework
