#pragma once
// A fresh persistent folder (and, when asked, a fresh built-in folder) per
// test, with helpers to write the files the version rule reads. Both folders
// are removed afterwards and the previous roots restored.
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"

#include "config/config_utillity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "config_test_support.h"

namespace ConfigTest {

class ConfigFolders : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        mRoot = std::filesystem::temp_directory_path() /
                ("tavol-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(Persistent());
        Engine::Files::SetPersistentDataPath(Persistent());
        // What earlier loads of this process applied or refused is not this test's.
        Tavol::Common::ConfigUtillity::ForgetAppliedInMemory();
        Engine::SetPrefs(nullptr);
        if (UsesOwnBuiltinFolder()) {
            std::filesystem::create_directories(Builtin() / "config");
            Engine::Files::SetBuiltinPath(Builtin());
        } else {
            UseBuiltinFolder();
        }
    }
    void TearDown() override {
        Tavol::Common::ConfigUtillity::ForgetAppliedInMemory();
        Engine::Files::SetPersistentDataPath({});
        Engine::Files::SetBuiltinPath({});
        UseBuiltinFolder();
        Engine::SetPrefs(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    // Tests that need the game's own built-in data say false.
    virtual bool UsesOwnBuiltinFolder() const { return true; }

    std::filesystem::path Persistent() const { return mRoot / "data"; }
    std::filesystem::path Builtin() const { return mRoot / "builtin"; }

    static void Write(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteBuiltin(std::string_view relative, std::string_view text) const { Write(Builtin() / relative, text); }
    void WritePersistent(std::string_view relative, std::string_view text) const {
        Write(Persistent() / relative, text);
    }
    // A downloaded copy: "config/brameloConfigs/<name>.json".
    void WriteDownloaded(std::string_view name, std::string_view text) const {
        WritePersistent("config/brameloConfigs/" + std::string(name) + ".json", text);
    }
    // The persisted version map with one file's version.
    void WritePersistedMap(std::string_view name, std::string_view version, long long timestamp = 100) const {
        WritePersistent("config/configVersion.json", MapText(name, version, timestamp));
    }
    void WriteBuiltinMap(std::string_view name, std::string_view version, long long timestamp = 100) const {
        WriteBuiltin("config/configVersion.json", MapText(name, version, timestamp));
    }
    static std::string MapText(std::string_view name, std::string_view version, long long timestamp) {
        return R"({"version":"1","timestamp":)" + std::to_string(timestamp) + R"(,"brameloConfigs":{")" +
               std::string(name) + R"(":")" + std::string(version) + R"("},"common":{"manifest":"1.0.0"}})";
    }

private:
    std::filesystem::path mRoot;
};

}  // namespace ConfigTest
