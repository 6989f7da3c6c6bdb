/*
 * Holds string constants that name packaged assets, built-in resources, scenes and bundles; there
 * is no logic. A caller takes a path from TemplateRes, AudioRes or MaterialRes and passes it on
 * together with a bundle name, which the path itself does not contain. Scene names and bundle
 * names have classes of their own. Assets are found by the string, so a constant can be renamed
 * together with its callers alone, while a changed string also needs the asset to change. The
 * constants are read-only and shared by the whole program.
 */
#pragma once
// The asset paths and bundle names that callers hand to ResourcesLoad. A path
// is relative to the package folder and keeps its case; its bundle travels
// beside it (most templates and sounds live in "common.ab", the board pieces
// in "board.ab"; TRUCK_ENV and AudioRes::BG_MUSIC are built-in resources and
// go with the empty bundle name).
#include <string>

namespace Tavol::Common {

// Being static inline, each string exists once in the program, so references to it stay good until
// shutdown. The strings are built during start-up; a global object that reads one has to be
// defined below the include of this header, which puts the string first.
class TemplateRes {
public:
    // From here to OPEN_HOLE_ANIM the paths are "common/prefab/" plus a lower-case file name
    // starting with "prefab_". That holds for this run, not for the whole class, so take the path
    // from the constant rather than building it from a panel's name.
    static inline const std::string DEBUG_PANEL = "common/prefab/prefab_debug_panel.prefab";
    static inline const std::string HALL_PANEL = "common/prefab/prefab_hall_panel.prefab";
    static inline const std::string GAMING_PANEL = "common/prefab/prefab_gaming_panel.prefab";
    static inline const std::string GAME_VICTORY_PANEL = "common/prefab/prefab_game_victory_panel.prefab";
    static inline const std::string GAME_REVIVE_PANEL = "common/prefab/prefab_game_revive_panel.prefab";
    static inline const std::string GAME_FAIL_PANEL = "common/prefab/prefab_game_fail_panel.prefab";
    static inline const std::string SETTING_PANEL = "common/prefab/prefab_setting_panel.prefab";
    static inline const std::string SHOP_PANEL = "common/prefab/prefab_shop_panel.prefab";
    static inline const std::string DAY_REWARD_PANEL = "common/prefab/prefab_day_reward_panel.prefab";
    static inline const std::string SPIN_PANEL = "common/prefab/prefab_spin_panel.prefab";
    static inline const std::string RATE_US_PANEL = "common/prefab/prefab_rate_us_panel.prefab";
    static inline const std::string RATE_US_REVIEW_PANEL = "common/prefab/prefab_rate_us_review_panel.prefab";
    static inline const std::string FEED_BACK_PANEL = "common/prefab/prefab_feed_back_panel.prefab";
    static inline const std::string REMOVE_ADS_PANEL = "common/prefab/prefab_remove_ads_panel.prefab";
    static inline const std::string GAME_REPLAY_PANEL = "common/prefab/prefab_game_replay_panel.prefab";
    static inline const std::string ADD_PROP_PANEL = "common/prefab/prefab_add_prop_panel.prefab";
    static inline const std::string ADD_HEART_PANEL = "common/prefab/prefab_add_heart_panel.prefab";
    static inline const std::string TERMS_PANEL = "common/prefab/prefab_terms_panel.prefab";
    static inline const std::string UPDATE_PANEL = "common/prefab/prefab_update_panel.prefab";
    static inline const std::string BOSS_LEVEL_PANEL = "common/prefab/prefab_boss_level_panel.prefab";
    static inline const std::string GAIN_REWARD_PANEL = "common/prefab/prefab_gain_reward_panel.prefab";
    static inline const std::string QUIT_PANEl = "common/prefab/prefab_quit_panel.prefab";
    static inline const std::string UNLOCK_PROP_PANEL = "common/prefab/prefab_unlock_prop_panel.prefab";
    static inline const std::string UNLOCK_NEW_FEATURE_PANEL = "common/prefab/prefab_unlock_new_feature_panel.prefab";
    static inline const std::string UNLOCK_NEW_FEATURE_GUIDE_PANEL = "common/prefab/prefab_unlock_new_feature_guide_panel.prefab";
    static inline const std::string COMMON_POP_PANEL = "common/prefab/prefab_common_pop_panel.prefab";
    static inline const std::string DOWNLOAD_TRUCK_NO_NETWORK_PANEL = "common/prefab/prefab_download_truck_no_network_panel.prefab";
    static inline const std::string LIMIT_TIME_TIP_PANEL = "common/prefab/prefab_limit_time_tip_panel.prefab";
    static inline const std::string NEWBIE_PACK_PANEL = "common/prefab/prefab_newbie_pack_panel.prefab";
    static inline const std::string NUTS_TREASURE_PANEL = "common/prefab/prefab_nuts_treasure_panel.prefab";
    static inline const std::string WIN_STREAK_PANEL = "common/prefab/prefab_win_streak_panel.prefab";
    static inline const std::string NUTS_PASS_PANEL = "common/prefab/prefab_nuts_pass_panel.prefab";
    static inline const std::string NUTS_PASS_START_PANEL = "common/prefab/prefab_nuts_pass_start_panel.prefab";
    static inline const std::string NUTS_PASS_DES_PANEL = "common/prefab/prefab_nuts_pass_des_panel.prefab";
    static inline const std::string NUTS_PASS_PHASE_END_PANEL = "common/prefab/prefab_nuts_pass_phase_end_panel.prefab";
    static inline const std::string NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL = "common/prefab/prefab_nuts_pass_unclaimed_reward_pop_panel.prefab";
    static inline const std::string NUTS_PASS_ACTIVATE_PANEL = "common/prefab/prefab_nuts_pass_activate_panel.prefab";
    static inline const std::string NUTS_PASS_TIP_END_PANEL = "common/prefab/prefab_nuts_pass_tip_end_panel.prefab";
    static inline const std::string FREE_PACK_PANEL = "common/prefab/prefab_free_pack_panel.prefab";
    static inline const std::string ENTER_GAME_ANI_PANEL = "common/prefab/prefab_enter_game_ani_panel.prefab";
    static inline const std::string WRENCH_TOKEN_NOT_ENOUGH_PANEL = "common/prefab/prefab_wrench_token_not_enough_panel.prefab";
    static inline const std::string GAME_LOGIC_ENTITY = "common/prefab/prefab_game_logic_entity.prefab";
    static inline const std::string FLY_PROP_ITEM = "common/prefab/prefab_fly_prop_item.prefab";
    static inline const std::string FLY_COUNT_TEXT = "common/prefab/prefab_fly_count_text.prefab";
    // BOARD_CRACKLE and BOARD_HIT_ANIM lie under "common/", unlike BOARD_HOLE and BOARD_NAIL
    // further down under "board/". The BOARD_ prefix therefore does not settle which bundle to
    // pass.
    static inline const std::string BOARD_CRACKLE = "common/prefab/prefab_board_crackle.prefab";
    static inline const std::string BOARD_HIT_ANIM = "common/prefab/prefab_board_hit_anim.prefab";
    static inline const std::string OPEN_HOLE_ANIM = "common/prefab/prefab_open_hole_anim.prefab";
    // The widgets have a subfolder, and their file names start with "widget_" instead of
    // "prefab_". WIDGET_NEW_VEHICLE_BUTTON is the exception: its file lies with the truck
    // templates.
    static inline const std::string WIDGET_HEART = "common/prefab/widget/widget_heart.prefab";
    static inline const std::string WIDGET_COIN = "common/prefab/widget/widget_coin.prefab";
    static inline const std::string WIDGET_SETTING = "common/prefab/widget/widget_setting.prefab";
    static inline const std::string WIDGET_BIG_BUTTON = "common/prefab/widget/widget_big_button.prefab";
    static inline const std::string WIDGET_REMOVE_AD = "common/prefab/widget/widget_remove_ad.prefab";
    static inline const std::string WIDGET_DAY_REWARD = "common/prefab/widget/widget_day_reward.prefab";
    static inline const std::string WIDGET_SPIN = "common/prefab/widget/widget_spin.prefab";
    static inline const std::string WIDGET_SWITCH = "common/prefab/widget/widget_switch.prefab";
    // The eight paths from here to BOARD_TEXTURE start with "board/" and go with "board.ab", which
    // AssetBundleName::board holds. The caller makes the pairing; nothing here ties a path to its
    // bundle.
    static inline const std::string BOX_HOLE = "board/box_hole.prefab";
    static inline const std::string BOARD_HOLE = "board/board_hole.prefab";
    static inline const std::string BOARD_NAIL = "board/board_nail.prefab";
    static inline const std::string FREE_HOLE = "board/free_hole.prefab";
    static inline const std::string NAIL_CHAIN = "board/nail_chain.prefab";
    static inline const std::string NAIL_CORD = "board/nail_cord.prefab";
    static inline const std::string NAIL_BOX = "board/nail_box.prefab";
    static inline const std::string BOARD_TEXTURE = "board/board_texture.prefab";
    static inline const std::string COMMON_TIP = "common/prefab/prefab_common_tip_panel.prefab";
    // First of the paths with capitals in the file name. Case is kept, so
    // "commonguidehandpanel.prefab" would be another path.
    static inline const std::string COMMON_GUIDE_HAND_PANEL = "common/prefab/CommonGuideHandPanel.prefab";
    static inline const std::string ProfilerTestPanel = "common/UI/prefab/common/CommonProfilerTestPanel.prefab";
    static inline const std::string FX_DESTINATION = "common/effect/prefab/Fx_Destination.prefab";
    static inline const std::string BOARD_BREAK_EFFECT = "common/prefab/prefab_boli.prefab";
    // From here to TRUCK_RESOURCE_DOWNLOADPANEL the files share "common/prefab/truck/" and are
    // named in mixed case without underscores. ROLLER_DOOR_PANEL belongs to the folder too, though
    // it lacks the TRUCK_ prefix, so go by the path when moving or renaming the folder.
    static inline const std::string TRUCK_MAIN_PANEL = "common/prefab/truck/TruckMainPanel.prefab";
    static inline const std::string TRUCK_HALL_NAVIGATION_PANEL = "common/prefab/truck/TruckHallNavigationPanel.prefab";
    static inline const std::string TRUCK_VEHICLES_PANEL = "common/prefab/truck/TruckVehiclesPanel.prefab";
    static inline const std::string TRUCK_NEW_VERSION_PANEL = "common/prefab/truck/TrucNewVersonPanel.prefab";
    static inline const std::string TRUCK_REFIT_PANEL = "common/prefab/truck/TruckRefitPanel.prefab";
    static inline const std::string TRUCK_LACK_PASSES_PANEL = "common/prefab/truck/TruckLackPassesPanel.prefab";
    static inline const std::string ROLLER_DOOR_PANEL = "common/prefab/truck/RollerDoorPanel.prefab";
    static inline const std::string TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL = "common/prefab/truck/TruckNewVehicleLetsDoItPanel.prefab";
    static inline const std::string TRUCK_PREVIEW_PANLE = "common/prefab/truck/TruckPreviewPanel.prefab";
    static inline const std::string TRUCK_MULTI_SELECT_ONE_PANEL = "common/prefab/truck/TruckMultiSelectOnePanel.prefab";
    static inline const std::string TRUCK_RESOURCE_DOWNLOADPANEL = "common/prefab/truck/TruckResourceDownloadPanel.prefab";
    static inline const std::string WIDGET_NEW_VEHICLE_BUTTON = "common/prefab/truck/widget_new_vehicle_button.prefab";
    // Story and guide templates have folders of their own, one inside "truck/" and one beside it,
    // so a change to the truck folder reaches STORY_PANEL but not GUIDE_PANEL.
    static inline const std::string STORY_PANEL = "common/prefab/truck/story/StoryPanel.prefab";
    static inline const std::string GUIDE_PANEL = "common/prefab/guide/GuidePanel.prefab";
    // No ".prefab" ending here, unlike TRUCK_HOUSE below from the same folder. This built-in
    // resource is named without one, and adding it for uniformity would ask for a different name.
    static inline const std::string TRUCK_ENV = "truck_house/Preb/envRoot";
    static inline const std::string TRUCK_HOUSE = "truck_house/Preb/TruckHouse.prefab";
    // The outside has a root folder of its own, and its subfolder is "Prefab" where the house has
    // "Preb". Neither path can be derived from the other by swapping the root.
    static inline const std::string TRUCK_HOUSE_OUTSIDE = "truck_house_outside/Prefab/Out.prefab";
    static inline const std::string TRUCK_HOUSE_CAMERA = "truck_house/Preb/TruckCamera.prefab";
    // "truck/" here is a top-level folder, not the "common/prefab/truck/" of the panels above. The
    // numbers 1 and 2 are in the constant names only; the files are told apart by their own names.
    static inline const std::string TRUCK_CAR_MOV_1 = "truck/Art/Truck/Fx/Preb/Fx_Repairparticle.prefab";
    static inline const std::string TRUCK_CAR_MOV_2 = "truck/Art/Truck/Fx/Preb/Fx_spraylacquer.prefab";
    // A template next to a folder of the same name: "lighitngLine.prefab" is this file, and
    // "lighitngLine/" holds the two below. Dropping the ending would name the folder instead.
    static inline const std::string TRUCK_CAR_LIGHITNGLINE = "truck/Art/Truck/Fx/Preb/lighitngLine.prefab";
    static inline const std::string TRUCK_CAR_FX_LIGHITNGLINE = "truck/Art/Truck/Fx/Preb/lighitngLine/Fx_lighitngLine.prefab";
    static inline const std::string TRUCK_CAR_FX_LIGHITNGLINE_2 = "truck/Art/Truck/Fx/Preb/lighitngLine/Fx_LightLine2.prefab";
};

class AudioRes {
public:
    static inline const std::string ADD_BOX = "common/sound/add_box.mp3";
    static inline const std::string ADD_HOLE = "common/sound/add_hole.mp3";
    // A packaged file with folder and extension, whereas BG_MUSIC is a bare built-in name. The two
    // cannot share one bundle argument: this one needs its bundle, BG_MUSIC the empty name.
    static inline const std::string BG_GAMEPLAY = "common/sound/bg_gameplay.mp3";
    static inline const std::string BOSS_LEVEL = "common/sound/boss_level.mp3";
    static inline const std::string BOSS_WARNING = "common/sound/boss_warning.mp3";
    static inline const std::string BTN_CLICK = "common/sound/btn_click.mp3";
    static inline const std::string TALK_CLICK = "common/sound/talk_click.mp3";
    static inline const std::string CHAIN_BREAK = "common/sound/chain_break.mp3";
    static inline const std::string CLOSE_BOX = "common/sound/close_box.mp3";
    static inline const std::string COIN = "common/sound/coin.mp3";
    static inline const std::string DOOR_CLOSE = "common/sound/door_close.mp3";
    static inline const std::string DOOR_OPEN = "common/sound/door_open.mp3";
    static inline const std::string GLASS_BREAK = "common/sound/glass_break.mp3";
    static inline const std::string ICE_BREAK = "common/sound/ice_break.mp3";
    static inline const std::string IMPACT_GLASS = "common/sound/impact_glass.mp3";
    static inline const std::string LEVEL_LOSE = "common/sound/level_lose.mp3";
    static inline const std::string LEVEL_RETRY = "common/sound/level_retry.mp3";
    static inline const std::string LEVEL_WIN = "common/sound/level_win.mp3";
    static inline const std::string NEW_FEATURE = "common/sound/new_feature.mp3";
    static inline const std::string REWARD_COLLECT = "common/sound/reward_collect.mp3";
    static inline const std::string ROPE_SPRING = "common/sound/rope_spring.mp3";
    static inline const std::string SCREW_OUT = "common/sound/screw_out.mp3";
    static inline const std::string COIN_ARRIVE_TARGET_POS = "common/sound/coin_arrive_target_pos.mp3";
    static inline const std::string BOMB_MINUS_SECOND = "common/sound/bomb_minus_second.mp3";
    static inline const std::string BOMB_BOOM = "common/sound/bomb_boom.mp3";
    static inline const std::string KEY_LOCK = "common/sound/key_lock.mp3";
    static inline const std::string LIMIT_TIME_LAST_10 = "common/sound/limit_time_last_10.mp3";
    static inline const std::string REFRESH = "common/sound/refresh.mp3";
    static inline const std::string HEART = "common/sound/heart.mp3";
    static inline const std::string STAR_USE = "common/sound/star_use.mp3";
    static inline const std::string STAR_DISAPPEAR = "common/sound/star_disappear.mp3";
    static inline const std::string UI_OPEN = "common/sound/ui_open.mp3";
    static inline const std::string PROGRESS_REACH = "common/sound/progress_reach.mp3";
    // Named without folder or extension, so code that expects a "common/sound/" prefix or an
    // ".mp3" ending would turn it away.
    static inline const std::string BG_MUSIC = "bg_music";
    static inline const std::string PANEL_CLOSE = "";
    static inline const std::string PANEL_OPEN = "";
    static inline const std::string MULTIPLE_REWAEDS = "common/sound/Multiple_rewards.mp3";
    static inline const std::string SPIN_TURNABLE = "common/sound/spin_turntable.mp3";
    static inline const std::string NUTS_PASS_HORIZONTAL = "common/sound/nuts_pass_horizontal_BarProgress.mp3";
    static inline const std::string NUTS_PASS_VERTICAL = "common/sound/nuts_pass_vertical_BarProgress.mp3";
    // The truck sounds have a subfolder, and their file names do not follow the constants:
    // TRUCK_MUL_CHOICE is "Truck_Select.mp3" and TRUCK_FINISH is "Truck_AllComplete.mp3". Find a
    // file by its path, not by guessing from the constant.
    static inline const std::string TRUCK_MUL_CHOICE = "common/sound/truck/Truck_Select.mp3";
    static inline const std::string TRUCK_DOOR_SHOW = "common/sound/truck/UI_RollupDoor.mp3";
    static inline const std::string TRUCK_FINISH = "common/sound/truck/Truck_AllComplete.mp3";
    static inline const std::string TRUCK_ENGINE_IDLE = "common/sound/truck/Truck_Engine_Idle.mp3";
    static inline const std::string TRUCK_ENGINE_IDLE_END = "common/sound/truck/Truck_Engine_Idle_End.mp3";
};

// Materials are addressed by path like the templates. The spaces in the file name are part of the
// path, so code that splits paths at spaces would break it.
class MaterialRes {
public:
    // The grey text material, in "font.ab".
    static inline const std::string TEXT_GRAY_MATERIAL = "font/PoetsenOne-Regular SDF Outline 15 Black Out.mat";
};

// Scene names, not asset paths: they have no folder, extension or bundle, so they do not fit where
// a TemplateRes path is expected.
class SceneRes {
public:
    static inline const std::string Start = "GameStart";
    static inline const std::string Truck = "Truck";
    static inline const std::string Game = "Game";
};

class AssetBundleName {
public:
    static inline const std::string board = "board.ab";
};

}  // namespace Tavol::Common

// Declared outside Tavol::Common, so it is reached without that namespace.
class AssetBundleConst {
public:
    // The same text as AssetBundleName::board but a separate string; renaming the bundle means
    // changing both, or callers of the two would ask for different bundles.
    static inline const std::string board = "board.ab";
};
