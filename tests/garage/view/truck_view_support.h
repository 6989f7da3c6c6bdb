/*
 * Loads the game's content, stands in for the garage around a vehicle and turns a vehicle's look
 * into text. A test loads the content first, installs the host on Truck before building a view,
 * and then drives the view with events. The host answers most requests at once, so camera moves
 * and fades take no time, while a story waits for the test. Two vehicles look the same when their
 * ViewState strings are equal, and a mismatch can be read line by line.
 */
#pragma once
// Support for the vehicle view tests: a garage side that records what the
// view asks of it, and a hash of what a vehicle shows (active objects, their
// placement, their material slots and the vehicle shader's values).
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "config/app_config.h"
#include "garage/data/story_func.h"
#include "garage/view/truck.h"
#include "garage/data/truck_func.h"
#include "resources/load_asset_bundle.h"
#include "resources/resources_load.h"

namespace GarageTesting {

// The shipped bundles and tables, as start-up loads them.
inline void LoadShippedGarageContent() {
    // The decrypt key goes in ahead of any call below that may open a bundle, and the tables are
    // refreshed last, once the resources are initialised.
    Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(
        std::string(Tavol::Common::AppConfig::AssetBundleEncryptKey));
    Tavol::Framework::ResourcesLoad::Instance().Init(std::string(Tavol::Common::AppConfig::PlatFromName));
    Tavol::Common::StoryFunc::instance().RefreshConfigData();
    Tavol::Common::TruckFunc::Instance()->RefreshConfigData();
}

class RecordingTruckHost final : public Tavol::Common::TruckViewHost {
public:
    // One text per request with its numbers formatted by Num, such as "camera move 0.5", in the
    // order the view made them. CurrentCameraPose and ChangeBlockClickCount leave no entry.
    std::vector<std::string> calls;
    Tavol::Common::TruckCameraData pose{};
    // Running sum of the block deltas; zero means that blocks and releases balance.
    int blocks = 0;
    // Set to false to make ScreenDark refuse.
    bool panelOpen = true;
    // A story stays open until the test closes it.
    std::function<void()> openStoryClose;

    void SetWaitTruckView() override { calls.push_back("wait view"); }
    void RefreshDefaultCameraArea(int truckId) override { calls.push_back("area " + std::to_string(truckId)); }
    void SetDefaultView(float seconds, Engine::Ease, std::function<void()> onEnd) override {
        calls.push_back("default view " + Num(seconds));
        if (onEnd) onEnd();
    }
    // The pose is stored before onEnd runs, so a callback that reads CurrentCameraPose already
    // gets the target. The callback runs before this call returns.
    void TruckCameraMove(const Tavol::Common::TruckCameraData& to, float seconds, Engine::Ease,
                         std::function<void()> onEnd) override {
        calls.push_back("camera move " + Num(seconds));
        pose = to;
        if (onEnd) onEnd();
    }
    // A null clip is recorded with an empty name, which leaves two spaces in a row: "deliver
    // camera  3".
    void ShowDeliverCameraMove(std::shared_ptr<Engine::AnimationClip> clip, int stepId) override {
        calls.push_back("deliver camera " + (clip ? clip->name : std::string()) + " " + std::to_string(stepId));
    }
    Tavol::Common::TruckCameraData CurrentCameraPose() const override { return pose; }
    // The request is recorded even when refused. A refusal returns false and runs neither
    // callback; otherwise dark runs before end, both within the call.
    bool ScreenDark(float duration, float hold, std::function<void()> dark, std::function<void()> end,
                    float firstDelay) override {
        calls.push_back("dark " + Num(duration) + " " + Num(hold) + " " + Num(firstDelay));
        if (!panelOpen) return false;
        if (dark) dark();
        if (end) end();
        return true;
    }
    // Holds one callback at a time: a second story opened before the first is closed replaces it.
    void OpenStory(int, const std::string& storyId, std::function<void()> onClose) override {
        calls.push_back("story " + storyId);
        openStoryClose = std::move(onClose);
    }
    void CheckStoryBindGuide(const std::string& storyId) override { calls.push_back("guide " + storyId); }
    void ChangeBlockClickCount(int delta) override { blocks += delta; }

    // Compares whole entries, so "camera move 1" does not match "camera move 1.5".
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    // Stream output drops trailing zeros, giving "0.5" and "1" where std::to_string would give
    // "0.500000" and "1.000000".
    static std::string Num(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

// What the vehicle shows: every active object below the root (path,
// placement to 1e-3) and its renderers' slots (shader, the vehicle shader's
// values, texture names, keywords). Hidden objects count only by not being
// there, so where a removed part was left does not matter.
inline std::string ViewState(const Engine::GameObject& root) {
    // Only the properties named in these lists are compared, in this order; one that a material
    // lacks is left out of its line.
    static const char* kFloats[] = {"_Disso_Int",        "_No_Disso_Int",     "_MainTex1_Int",    "_MainTex2_Int",
                                    "_CoatMask",         "_MainTex1_Met_Int", "_MainTex2_Met_Int", "_SmoothSideA_Int",
                                    "_SmoothSideB_Int",  "_AlphaSwitch_AllOrCuthalf"};
    static const char* kColors[] = {"_Color1", "_Color2", "_Color"};
    static const char* kTextures[] = {"_MainTex1", "_MainTex2", "_MainTex1_MetTex", "_MainTex2_MetTex", "_MainTex"};
    std::ostringstream out;
    out << std::fixed << std::setprecision(3);
    // Turns tiny values into plain zero. Otherwise -0.0002 would print as "-0.000" and differ from
    // "0.000".
    auto r = [](float v) { return std::fabs(v) < 5e-4f ? 0.0f : v; };
    std::function<void(const Engine::GameObject&, const std::string&)> walk = [&](const Engine::GameObject& o,
                                                                                 const std::string& path) {
        // Returning here leaves out the children as well, and an inactive root gives an empty
        // string.
        if (!o.ActiveSelf()) return;
        const glm::vec3 p = o.GetTransform().LocalPosition();
        const glm::quat q = o.GetTransform().LocalRotation();
        const glm::vec3 s = o.GetTransform().LocalScale();
        // A rotation and its negation are the same turn.
        const float sign = q.w < 0 ? -1.0f : 1.0f;
        // With the sign applied, (0, -0.707, 0, -0.707) prints as 0, 0.707, 0, 0.707, the same as
        // its negation.
        out << path << " p" << r(p.x) << "," << r(p.y) << "," << r(p.z) << " q" << r(sign * q.x) << "," << r(sign * q.y)
            << "," << r(sign * q.z) << "," << r(sign * q.w) << " s" << r(s.x) << "," << r(s.y) << "," << r(s.z) << "\n";
        if (const auto* renderer = o.GetComponent<Engine::MeshRenderer>()) {
            // The count includes empty slots. Those get no line of their own, but the index
            // printed for the others still shows the gap.
            out << "  slots " << renderer->MaterialCount() << "\n";
            for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
                const Engine::Material* m = renderer->MaterialAt(i);
                if (!m) continue;
                out << "  [" << i << "] " << m->ShaderName();
                for (const char* f : kFloats)
                    if (m->HasProperty(f)) out << " " << f << "=" << r(m->GetFloat(f));
                for (const char* c : kColors)
                    if (m->HasProperty(c)) {
                        const Engine::Color v = m->GetColor(c);
                        out << " " << c << "=" << v.r << "," << v.g << "," << v.b << "," << v.a;
                    }
                for (const char* t : kTextures)
                    if (m->HasTexture(t)) {
                        // Textures are compared by name, so two vehicles need not share the same
                        // texture object.
                        auto tex = m->GetTexture(t);
                        out << " " << t << "=" << (tex ? tex->Name() : std::string("none"));
                    }
                for (const std::string& k : m->Keywords()) out << " +" << k;
                out << "\n";
            }
        }
        // Children are written in sibling order, so the same objects in another order give a
        // different string.
        for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i), path + "/" + o.Child(i)->Name());
    };
    walk(root, root.Name());
    return out.str();
}

}  // namespace GarageTesting
