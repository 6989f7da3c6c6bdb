// Every template the game ships (the built-in resources, the resident
// bundles, and vehicle 2's download bundle as if downloaded) builds in the
// started game without one error line, and every animation clip authored in
// one of them binds all its tracks to the template's own objects. A clip
// whose keys do not fit their property, or that names an object the
// template lacks, is logged when it is read or bound: that is a fault of the
// content a player would see as an animation that does not play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/platform/log.h"
#include "resources/template_asset.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/download_bundles.h"

namespace {

using namespace StartUpTesting;
namespace fs = std::filesystem;

struct Shipped {
    std::string path;    // the asset path the game loads it by
    std::string bundle;  // "" for the built-in resources
    fs::path file;       // where it is authored
};

// The templates of one content folder ("assets" or "download_assets"): a
// top folder is a bundle of its name, "truckAsset/<vehicle>" one of its own,
// "resources" the built-in folder (loaded by path without the extension).
std::vector<Shipped> TemplatesUnder(const fs::path& top) {
    std::vector<Shipped> out;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".prefab") continue;
        const std::string relative = fs::relative(entry.path(), top).generic_string();
        const std::string first = relative.substr(0, relative.find('/'));
        Shipped s{relative, "", entry.path()};
        if (first == "resources") {
            s.path = fs::path(relative.substr(first.size() + 1)).replace_extension().generic_string();
        } else if (first == "truckAsset") {
            const std::string vehicle = relative.substr(0, relative.find('/', first.size() + 1));
            std::string bundle = vehicle + ".ab";
            for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            s.bundle = bundle;
        } else {
            std::string bundle = first + ".ab";
            for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            s.bundle = bundle;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// The clip names of every "Animation" component in a template's text.
void AnimationClipNames(const nlohmann::json& node, const std::string& at,
                        std::vector<std::pair<std::string, std::string>>& out) {
    if (const auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& c : *components)
            if (c.value("type", "") == "Animation" && c.contains("clips") && c["clips"].is_array())
                for (const auto& clip : c["clips"]) out.emplace_back(at, clip.value("name", ""));
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children)
            AnimationClipNames(child, at.empty() ? child.value("name", "") : at + "/" + child.value("name", ""), out);
}

class ShippedContentTest : public StartUpFixture {};

TEST_F(ShippedContentTest, EveryTemplateBuildsAndEveryClipBindsWithoutAnErrorLine) {
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(Tavol::Testing::InstallDownloadedBundle("truckasset/truck_2.ab"));
    std::vector<Shipped> templates = TemplatesUnder(fs::path(TAVOL_SOURCE_DIR) / "assets");
    for (Shipped& s : TemplatesUnder(fs::path(TAVOL_SOURCE_DIR) / "download_assets")) templates.push_back(std::move(s));
    ASSERT_GT(templates.size(), 40u);

    std::vector<std::string> errors;
    const int sink = Engine::AddLogSink([&errors](Engine::LogLevel level, std::string_view line) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(line);
    });
    // Built under an inactive holder: nothing wakes, so no panel or vehicle
    // starts its own work; reading and binding are what is checked.
    Engine::GameObject* holder = Engine::GameObject::Create("ShippedContent");
    holder->SetActive(false);
    int clips = 0;
    for (const Shipped& s : templates) {
        SCOPED_TRACE(s.path + " in \"" + s.bundle + "\"");
        const size_t before = errors.size();
        Engine::GameObject* built = Tavol::Framework::InstantiateTemplate(s.path, s.bundle, holder);
        ASSERT_NE(built, nullptr) << "the game cannot build it";
        for (Engine::Animator* animator : built->GetComponentsInChildren<Engine::Animator>(true))
            for (const auto& clip : animator->runtimeAnimatorController->animationClips) {
                Engine::ClipBinding binding(clip, animator->GetGameObject());
                EXPECT_EQ(binding.BoundTracks(), clip->tracks.size()) << "clip " << clip->name;
                ++clips;
            }
        std::ifstream in(s.file);
        std::vector<std::pair<std::string, std::string>> named;
        AnimationClipNames(nlohmann::json::parse(in, nullptr, false), "", named);
        for (const auto& [at, name] : named) {
            Engine::GameObject* owner = at.empty() ? built : built->Find(at);
            Engine::Animation* animation = owner ? owner->GetComponent<Engine::Animation>() : nullptr;
            ASSERT_NE(animation, nullptr) << at;
            const auto clip = animation->GetClip(name);
            ASSERT_NE(clip, nullptr) << "clip " << name << " at " << at;
            Engine::ClipBinding binding(clip, *owner);
            EXPECT_EQ(binding.BoundTracks(), clip->tracks.size()) << "clip " << name << " at " << at;
            ++clips;
        }
        for (size_t i = before; i < errors.size(); ++i) ADD_FAILURE() << errors[i];
        Engine::Destroy(built);
    }
    Engine::RemoveLogSink(sink);
    Engine::Destroy(holder);
    h.StepFrames(1);
    EXPECT_GT(clips, 20) << "the shipped clips were all looked at";
}

}  // namespace
