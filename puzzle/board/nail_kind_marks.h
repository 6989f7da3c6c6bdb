#pragma once
// The looks of the screw kinds (ice, cap, chains, bomb, key, lock), made of
// procedural shapes. The screw view (BoardTemplates::CreateNailView) has one
// empty-ish container per kind under "ctn_view"; a screw fills in the one of
// its own kind when it is made, with the children the screw code looks up by
// name:
//   ctn_externalFrozen    img_ice (the ice, first child), prefab_bing_0..2 (cracks)
//   ctn_externalShift     img_shift_open, img_shift_closed (the cap)
//   ctn_externalChained   chain_0..3 (strands), each with link_0..2 (links)
//   ctn_externalBoom      text_round, ani_boom/{img_shell, ani_redFlash, Fx_Baozha}
//   ctn_externalKey       ctn_key/{img_cord, img_key}, ani_key/img_key (the flying key)
//   ctn_externalLock      img_lock, ani_unlock/{Fx_Lock, img_lock_up, img_lock_bottom}
// Only the shapes are made here; what is shown when is the screw's business.
#include "engine/scene/game_object.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common::NailKindMarks {

inline constexpr int kChainStrandCount = 4;
inline constexpr int kChainLinksPerStrand = 3;

// Fills the kind container of `view` for `kind`; nothing for None or when the
// container is missing. Once per view, when its screw is made.
void Build(Engine::GameObject& view, NailExternalType kind);

// The shift cap shows its state (stands in for an animator's bool).
void ShowShiftState(Engine::GameObject& shiftMark, bool open);

}  // namespace Tavol::Common::NailKindMarks
