// Set-up shared by the board tests and benchmarks: an architecture with
// nothing registered, the board root at the canvas centre and the design
// position of a point under it, a screw record builder, the built-in level
// file, and the rule a scripted player uses to choose the next screw to tap. Header only, and free of the test
// harness, so the benchmark programs can use it without linking gtest.
// TAVOL_SOURCE_DIR must be defined by the including program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "framework/architecture.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Testing {

// An architecture with no models or systems: events only.
class BareArchitecture final : public Tavol::Framework::ArchitectureBase {
public:
    BareArchitecture() {
        Init();
        InitPending();
    }

protected:
    void Init() override {}
};

// The board root a GamePlayController goes on: a zero-size rect at the
// centre of the canvas, so board offsets are offsets from the canvas centre.
inline Engine::GameObject* MakePuzzleRoot(Engine::Canvas& canvas) {
    Engine::GameObject* root = Engine::GameObject::Create("PuzzleRoot", &canvas.GetGameObject());
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    root->GetRectTransform()->SetAnchoredPosition({0, 0});
    return root;
}

// Where a point under such a root is on the 720 x 1280 design screen: its
// offset from the root plus the canvas centre.
inline glm::vec2 ScreenPosUnderRoot(const Engine::GameObject& root, const glm::vec3& world) {
    const glm::vec3 p = world - root.GetTransform().Position();
    return {360 + p.x, 640 + p.y};
}

// The level file shipped with the game; nullopt when missing or unreadable.
inline std::optional<Tavol::Common::GameLevelConfig> BuiltinLevelConfig() {
    auto text = Engine::Files::ReadFile(std::filesystem::path(TAVOL_SOURCE_DIR) / "assets" / "resources" / "config" /
                                        "boardLevelConfig.json");
    if (!text) return std::nullopt;
    return Tavol::Common::ParseLevelConfig(*text);
}

// The built-in level with the most screws and planks.
inline std::optional<Tavol::Common::GameChildLevelData> LargestBuiltinLevel() {
    auto config = BuiltinLevelConfig();
    if (!config || config->Empty()) return std::nullopt;
    auto size = [](const Tavol::Common::GameChildLevelData& l) {
        std::size_t n = l.allUnderNailData.size() + l.allGameBoard.size();
        for (const auto& b : l.allGameBoard) n += b.allNailData.size();
        return n;
    };
    const Tavol::Common::GameChildLevelData* best = nullptr;
    for (const auto& [id, level] : config->Levels())
        if (!best || size(level) > size(*best)) best = &level;
    return *best;
}

// A screw record at a board offset, of a layer and kind, bound to the
// screws named in bind (a chain's or rope's partners).
inline Tavol::Common::GameNailData Screw(std::string id, float x, float y, int layer = 0,
                                         Tavol::Common::NailExternalType kind = Tavol::Common::NailExternalType::None,
                                         std::vector<std::string> bind = {}) {
    Tavol::Common::GameNailData n;
    n.nailId = std::move(id);
    n.localPos = Tavol::Common::BoardVector(x, y, 1, 1);
    n.layerIndex = layer;
    n.nailExternalType = kind;
    n.bindNailId = std::move(bind);
    return n;
}

// True when no screw of the level has a special kind.
inline bool PlainScrewsOnly(const Tavol::Common::GameChildLevelData& level) {
    using Tavol::Common::NailExternalType;
    for (const auto& n : level.allUnderNailData)
        if (n.nailExternalType != NailExternalType::None) return false;
    for (const auto& b : level.allGameBoard)
        for (const auto& n : b.allNailData)
            if (n.nailExternalType != NailExternalType::None) return false;
    return true;
}

// How a scripted player picks the next screw: an uncovered screw that fits
// an empty hole of an active box, else the uncovered screw the habit prefers.
// Screws held by their special rule wait, and so do those off screen.
struct ScrewTapRule {
    // Which of two screws that fit no box to tap:
    // 0 the one the queue wants soonest, 1 that and then the higher layer,
    // 2 the higher layer, 3 the first in board order.
    int habit = 0;
    static constexpr int kHabitCount = 4;

    // How soon the box queue wants this screw: the place of the first box
    // with a hole of its colour and shape (the queue's length when none has).
    static std::size_t WantedIn(const Tavol::Common::GamePlayController& play, const Tavol::Common::GameNail& nail) {
        const auto& boxes = play.Boxes().AllGameBox();
        const auto& d = nail.GetGameNailData();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const auto& box = boxes[b]->BoxData();
            if (box.colorIndex == d.colorIndex &&
                std::find(box.allNailHole.begin(), box.allNailHole.end(), d.nailType) != box.allNailHole.end())
                return b;
        }
        return boxes.size();
    }

    bool Prefer(const Tavol::Common::GamePlayController& play, const Tavol::Common::GameNail& a,
                const Tavol::Common::GameNail& b) const {
        const int la = a.GetGameNailData().layerIndex, lb = b.GetGameNailData().layerIndex;
        switch (habit) {
        case 0: return WantedIn(play, a) < WantedIn(play, b);
        case 1: return WantedIn(play, a) < WantedIn(play, b) || (WantedIn(play, a) == WantedIn(play, b) && la > lb);
        case 2: return la > lb;
        default: return false;
        }
    }

    // A roped screw goes only with its partners, and only when they all find room.
    static bool RopeLetsGo(const Tavol::Common::GameNail& nail) {
        using Tavol::Common::NailExternalType;
        const auto& followers = nail.WillFollowNailCache;
        const bool roped = nail.GetGameNailData().nailExternalType == NailExternalType::Connected ||
                           std::any_of(followers.begin(), followers.end(), [](const Tavol::Common::GameNail* f) {
                               return f->GetGameNailData().nailExternalType == NailExternalType::Connected;
                           });
        if (!roped) return true;
        for (const Tavol::Common::GameNail* f : followers)
            if (!f->CnaBeCollect(true) || !nail.NailsCanMatchAllHole(followers, &nail)) return false;
        return true;
    }

    // The screw to tap now, or nullptr when none can be tapped. onScreen
    // tells whether a screw can be reached by a tap at all.
    Tavol::Common::GameNail* Pick(const Tavol::Common::GamePlayController& play,
                                  const std::function<bool(const Tavol::Common::GameNail&)>& onScreen) const {
        using Tavol::Common::NailExternalType;
        Tavol::Common::GameNail* any = nullptr;
        for (Tavol::Common::GameNail* nail : play.Logical().AllGameNail()) {
            if (!nail->CurView() || nail->IsNailMoving || !nail->ClickEnabled() || nail->IsNailCovered()) continue;
            // Special screws held by their rule (ice, a closed cap, a chain, a lock) wait.
            if (!nail->CnaBeCollect(true)) continue;
            if (nail->GetGameNailData().nailExternalType == NailExternalType::Lock && nail->IsNailLocked) continue;
            if (!RopeLetsGo(*nail)) continue;
            if (!onScreen(*nail)) continue;
            if (!play.Boxes().BoxMoving() && play.Boxes().GainFirstCanInsertBoxHole(*nail)) return nail;
            if (!any || Prefer(play, *nail, *any)) any = nail;
        }
        return any;
    }
};

}  // namespace Tavol::Testing
