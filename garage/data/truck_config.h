#pragma once
// The five vehicle tables as they are stored, the garage's shared enums, the
// pose and colour records handed to the view, and the one error type of a
// vehicle lookup.
//
// Every table file is {"version": "...", "data": {...}} keyed by vehicle id
// (decimal text). Fractions, lengths, angles and camera values are stored as
// integers x1000, colour channels as 0..255; the readers in TruckFunc divide.
// Members missing from a file keep the defaults below.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/json_utils.h"

namespace Tavol::Common {

// What a refit step does. The choice steps (the player picks an option
// before the step is recorded) are 1, 5, 6, 7, 10, 11 and 12.
enum class TruckStepType : int {
    ModelInstallationMultiple = 1,
    ModelInstallationImmediately = 2,
    ModelDemolition = 3,
    ChangeOldToNew = 4,
    ChangeColor = 5,
    ApplyDecals = 6,
    ChangeMetalMaterialProperties = 7,
    Finished = 8,
    Replace = 9,
    GlassApplyDecals = 10,
    GlassChangeColor = 11,
    ChangeHeight = 12,
};
bool IsChoiceStepType(int type);
// Whether a step's `operate` list holds part ids rather than dissolve values.
bool IsPartOperandStepType(int type);

// Why a vehicle bundle is downloaded.
enum class TruckDownloadType : int { Auto = 0, UserClick = 1 };
// How the refit panel was opened.
enum class TruckRefitPanelOpenType : int { Unknown = 0, FromGame = 1 };
// A vehicle's state in the vehicles list.
enum class VehicleItemState : int { None = 0, UnDownload = 1, Lock = 2, UnComplete = 3, Completed = 4, Forward = 5 };
// The tabs of the garage's navigation bar.
enum class NavigationType : int { None = 0, Workshop = 1, Vehicles = 2, NewVersion = 3 };

// A lookup of a vehicle, step, part or theme the tables do not hold. The
// message is the failed condition. Event handlers and panels catch it at
// their edge (TruckGuard) and log it; it never ends the frame loop.
class TruckConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Rows -----------------------------------------------------------------

struct TruckStepConfigData {
    int buildid = 0;
    int type = 0;  // TruckStepType
    bool needDark = false;
    std::vector<std::string> operate;
    std::vector<std::string> relateModel;
    std::vector<std::string> choice;
    std::vector<int> cameraData;  // six values x1000, else no pose
    int vibration = 0;
    std::string name;
    std::string audioName;
    int tokenCount = 0;
    std::string stepIconName;
    std::string StoryID;
    bool canMoveCam = false;
    int camMoveType = 0;
};
TAVOL_JSON_RECORD(TruckStepConfigData, buildid, type, needDark, operate, relateModel, choice, cameraData, vibration, name,
                  audioName, tokenCount, stepIconName, StoryID, canMoveCam, camMoveType)

struct TruckRegionConfigData {
    int id = 0;
    std::vector<std::vector<int>> truckstep;  // refit groups of step ids, in order
    std::string name;
    std::vector<int> rewardnum;
    std::vector<std::vector<int>> reward1;
    std::vector<std::vector<int>> reward2;
    std::vector<std::vector<int>> reward3;
    std::vector<std::vector<double>> fxparameter;
    std::vector<std::vector<int>> metallic;  // per gloss option: [metalness, smoothness] x1000
    std::string storyId;
    std::string abUrl;
    int abSize = 0;  // the bundle's download size in whole megabytes (MiB); 0 when not given
    std::string listIconUrl;
    int offEnterSound = 0;
    int needExpandViewStep = 0;
    std::vector<int> cameraArea;      // nine values x1000
    std::vector<int> cameraWaitData;  // six values x1000, else no pose
};
TAVOL_JSON_RECORD(TruckRegionConfigData, id, truckstep, name, rewardnum, reward1, reward2, reward3, fxparameter, metallic,
                  storyId, abUrl, abSize, listIconUrl, offEnterSound, needExpandViewStep, cameraArea, cameraWaitData)

struct TruckPartConfigData {
    std::string modelId;
    std::vector<std::string> childModel;
    std::string iconName;
    std::string uninstallAni;
    std::string installAni;
};
TAVOL_JSON_RECORD(TruckPartConfigData, modelId, childModel, iconName, uninstallAni, installAni)

struct TruckThemeConfigData {
    std::string themeId;
    std::vector<std::string> relateModel;
    std::vector<std::string> textureName;  // parallel to relateModel
    std::string iconPath;
    std::vector<int> effectColor;  // r, g, b 0..255
};
TAVOL_JSON_RECORD(TruckThemeConfigData, themeId, relateModel, textureName, iconPath, effectColor)

struct TruckColorConfigData {
    std::string colorId;
    std::vector<int> rgb;        // r, g, b 0..255 [, texture intensity x1000 [, coat x1000]]
    std::vector<int> effectRgb;  // r, g, b 0..255
    std::string iconName;
};
TAVOL_JSON_RECORD(TruckColorConfigData, colorId, rgb, effectRgb, iconName)

// --- Files ----------------------------------------------------------------

struct TruckStepConfig {
    std::string version;
    std::map<int, std::map<int, TruckStepConfigData>> data;
};
TAVOL_JSON_RECORD(TruckStepConfig, version, data)

struct TruckRegionConfig {
    std::string version;
    std::map<int, TruckRegionConfigData> data;
};
TAVOL_JSON_RECORD(TruckRegionConfig, version, data)

struct TruckPartConfig {
    std::string version;
    std::map<int, std::map<std::string, TruckPartConfigData>> data;
};
TAVOL_JSON_RECORD(TruckPartConfig, version, data)

struct TruckThemeConfig {
    std::string version;
    std::map<int, std::map<std::string, TruckThemeConfigData>> data;
};
TAVOL_JSON_RECORD(TruckThemeConfig, version, data)

struct TruckColorConfig {
    std::string version;
    std::map<int, std::map<std::string, TruckColorConfigData>> data;
};
TAVOL_JSON_RECORD(TruckColorConfig, version, data)

// The five tables together, as TruckFunc holds them.
struct TruckTables {
    TruckStepConfig step;
    TruckRegionConfig region;
    TruckPartConfig part;
    TruckThemeConfig theme;
    TruckColorConfig color;
};

// --- What the view receives ---------------------------------------------

// A camera pose (all zero when made). mainCameraZ is a distance: consumers
// use its magnitude.
struct TruckCameraData {
    float cameraTargetY = 0.0f;
    float cameraTargetZ = 0.0f;
    float mainCameraZ = 0.0f;
    float cameraTargetRotationX = 0.0f;
    float cameraTargetRotationY = 0.0f;
    float cameraTargetFov = 0.0f;
};

// The colour handed to the vehicle's shader; a coat of 0 leaves the
// shader's coat alone.
struct TruckColorData {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float texIntensity = 0.0f;
    float coat = 0.0f;
};

// The dissolve operands of a step: start and end (0..1) and the effect's
// animation name.
struct TruckDissolveParam {
    float start = 0.0f;
    float end = 0.0f;
    std::string name;
};

}  // namespace Tavol::Common
