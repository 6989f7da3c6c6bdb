/*
 * Points the engine's persistent and built-in paths at a new temporary folder for each test, and
 * undoes this afterwards. The paths are global to the engine, so two such fixtures cannot be
 * active at once in one process.
 */
#pragma once
// A throw-away persistent folder and built-in folder for bundle tests, with
// helpers that write bundle files and manifests into either, and a log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "resources/asset_bundle_packer.h"
#include "resources/asset_bundle_utility.h"

namespace BundleTest {

namespace fs = std::filesystem;
// Bundles and manifests are written with this key by default, so a test must give the same key to
// the loader that opens them.
inline const std::string kKey = "q8m3t6w1z4k9c2v7";

class BundleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        mRoot = fs::temp_directory_path() / ("tavol_bundles_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(mRoot / "persistent");
        fs::create_directories(mRoot / "builtin");
        Engine::Files::SetPersistentDataPath(mRoot / "persistent");
        Engine::Files::SetBuiltinPath(mRoot / "builtin");
        // The sink holds a pointer to this fixture and has to be removed before the fixture goes
        // away. Each line is copied into a string because the view may not stay valid after the
        // call.
        mSink = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            if (level != Engine::LogLevel::Info) mProblems.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        Engine::Files::SetPersistentDataPath({});
        Engine::Files::SetBuiltinPath({});
        // With an error code remove_all reports failure without throwing, so a file that cannot be
        // deleted does not break the teardown.
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }

    // SetUp creates only the parent folders, so tests create this one when they need it.
    fs::path BuiltinBundles() const { return mRoot / "builtin" / "AssetBundles"; }
    fs::path PersistentBundles() const { return mRoot / "persistent" / "AssetBundles"; }

    // Writes a bundle holding text assets (name -> text) under `folder`.
    void WriteBundle(const fs::path& folder, const std::string& bundle, const std::map<std::string, std::string>& texts,
                     const std::string& key = kKey) {
        Engine::AssetBundleWriter writer;
        for (const auto& [name, text] : texts) writer.Add(name, Engine::AssetTypeForPath(name), text);
        ASSERT_TRUE(writer.WriteFile(folder / bundle, key));
    }
    void WriteManifest(const fs::path& file, const std::vector<Tavol::Framework::AssetBundles::ManifestEntry>& list) {
        ASSERT_TRUE(Tavol::Framework::AssetBundles::WriteBundleManifest(file, list, kKey));
    }
    bool LoggedProblemContaining(const std::string& part) const {
        for (const std::string& p : mProblems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path mRoot;
    int mSink = 0;
    std::vector<std::string> mProblems;
};

}  // namespace BundleTest
