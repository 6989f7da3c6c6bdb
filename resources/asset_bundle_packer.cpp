/*
 * Turns a folder of assets into encrypted bundle files and writes a manifest bundle that names
 * them. PackAssetFolders first reads the optional bundles.json, then derives one bundle per
 * folder, checks the declared names and expands direct dependencies into full lists. Only after
 * those checks does it write files, the manifest last through WriteBundleManifest with the same
 * key. Errors found on the way leave through Fail, so the caller gets either a complete report or
 * one holding just the error text.
 */
#include "resources/asset_bundle_packer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/json_parse.h"
#include "framework/log_utils.h"
#include "resources/load_asset_bundle.h"

namespace fs = std::filesystem;

namespace Tavol::Framework::AssetBundles {
namespace {

// Taking each character as unsigned char matters: tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool Hidden(const fs::path& p) {
    std::string n = p.filename().string();
    return !n.empty() && n[0] == '.';
}

// One bundle to be written. The direct list stays empty until all folders are known, because a
// dependency may name a folder listed later.
struct Source {
    std::string bundle;               // "common.ab"
    fs::path folder;
    std::vector<std::string> direct;  // from bundles.json
};

// Logs the reason and returns a fresh report, so bundles already collected by the caller are not
// in it.
PackReport Fail(std::string why) {
    PackReport r;
    r.error = std::move(why);
    LogUtils::LogError("packer: " + r.error);
    return r;
}

// Directory iteration has no guaranteed order; sorting makes the bundle order, and which name
// clash is reported first, repeatable. Names starting with a dot are left out.
std::vector<fs::path> SortedChildren(const fs::path& dir, bool directories, std::error_code& ec) {
    std::vector<fs::path> out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Hidden(it->path())) continue;
        if (directories ? it->is_directory(ec) : it->is_regular_file(ec)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

bool WriteBundleManifest(const fs::path& file, const std::vector<ManifestEntry>& bundles, std::string_view key) {
    // Made explicitly as an array so that an empty bundle list is written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ManifestEntry& b : bundles) {
        nlohmann::ordered_json item;
        item["name"] = b.name;
        item["dependencies"] = b.dependencies;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json doc;
    doc["bundles"] = std::move(list);
    Engine::AssetBundleWriter writer;
    // The whole document is one indented text asset, stored under the name the live loader
    // defines, so a change of layout here has to be matched by whatever reads the manifest.
    writer.Add(std::string(LoadAssetBundle::kManifestAssetName), Engine::AssetType::Text, doc.dump(1));
    return writer.WriteFile(file, key);
}

PackReport PackAssetFolders(const fs::path& assetsDir, const fs::path& outDir, std::string_view key,
                            std::string_view manifestName) {
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) return Fail("no asset folder at " + assetsDir.string());
    // Checked before any file is written, since bundles and manifest share this key.
    if (key.size() != 16) return Fail("the bundle key must be 16 characters");

    // Optional description of groups and dependencies.
    std::set<std::string> groups;
    std::map<std::string, std::vector<std::string>> declared;
    std::vector<std::string> remote;
    // Without this file each top folder becomes one bundle with no dependencies.
    if (fs::path desc = assetsDir / "bundles.json"; fs::exists(desc, ec)) {
        std::optional<std::string> text = Engine::Files::ReadFile(desc);
        std::string why = "not an object";
        std::optional<nlohmann::json> parsed =
            text ? Engine::ParseJson<nlohmann::json>(*text, &why, desc.string()) : std::nullopt;
        if (!parsed || !parsed->is_object()) return Fail(desc.string() + " is not a JSON object (" + why + ")");
        nlohmann::json& doc = *parsed;
        if (doc.contains("folderGroups")) {
            if (!doc["folderGroups"].is_array()) return Fail("folderGroups must be a list of folder names");
            for (const auto& g : doc["folderGroups"]) {
                if (!g.is_string()) return Fail("folderGroups must be a list of folder names");
                groups.insert(g.get<std::string>());
            }
        }
        if (doc.contains("remoteBundles")) {
            if (!doc["remoteBundles"].is_array()) return Fail("remoteBundles must be a list of bundle names");
            for (const auto& r : doc["remoteBundles"]) {
                if (!r.is_string()) return Fail("remoteBundles must be a list of bundle names");
                remote.push_back(r.get<std::string>());
            }
        }
        if (doc.contains("dependencies")) {
            if (!doc["dependencies"].is_object()) return Fail("dependencies must map bundle names to lists");
            for (const auto& [name, deps] : doc["dependencies"].items()) {
                if (!deps.is_array()) return Fail("dependencies of " + name + " must be a list");
                // Creates the entry even for an empty list, so a misspelt bundle name is still
                // refused further down.
                std::vector<std::string>& list = declared[name];
                for (const auto& d : deps) {
                    if (!d.is_string()) return Fail("dependencies of " + name + " must be bundle names");
                    list.push_back(d.get<std::string>());
                }
            }
        }
    }

    std::map<std::string, Source> sources;
    // Only the bundle name is lowered, the folder path keeps its case. On a case-sensitive disk
    // "Common" and "common" would both give "common.ab"; the second is refused instead of
    // replacing the first.
    auto addSource = [&](const std::string& relFolder, const fs::path& folder) -> bool {
        std::string name = Lower(relFolder) + ".ab";
        if (sources.count(name)) return false;
        sources[name] = Source{name, folder, {}};
        return true;
    };
    for (const fs::path& top : SortedChildren(assetsDir, true, ec)) {
        std::string topName = top.filename().string();
        // This test and the group lookup compare the folder name exactly as it is on disk, before
        // lowering.
        if (topName == "resources") continue;
        if (groups.count(topName)) {
            // A group folder gives one bundle per subfolder and none for itself: group "ui" with
            // subfolder "Login" yields "ui/login.ab". Files lying directly in the group folder go
            // into no bundle.
            for (const fs::path& sub : SortedChildren(top, true, ec))
                if (!addSource(topName + "/" + sub.filename().string(), sub))
                    return Fail("two folders give the bundle " + Lower(topName + "/" + sub.filename().string()) + ".ab");
        } else if (!addSource(topName, top)) {
            return Fail("two folders give the bundle " + Lower(topName) + ".ab");
        }
    }
    if (ec) return Fail("cannot list " + assetsDir.string() + ": " + ec.message());

    // Both sets end up in one manifest, so a shared name would be listed twice.
    for (const std::string& name : remote)
        if (sources.count(name)) return Fail("the remote bundle " + name + " is also a folder here");
    for (const auto& [name, deps] : declared) {
        auto it = sources.find(name);
        if (it == sources.end()) return Fail("dependencies name the unknown bundle " + name);
        for (const std::string& d : deps) {
            // Names must match the final form, lower case with ".ab". Remote bundles are not in
            // sources, so a packed bundle cannot declare a dependency on one.
            if (!sources.count(d)) return Fail(name + " depends on the unknown bundle " + d);
            if (d == name) return Fail(name + " depends on itself");
            it->second.direct.push_back(d);
        }
    }

    // Full dependency lists, refusing cycles.
    std::map<std::string, std::vector<std::string>> closure;
    std::set<std::string> visiting;
    std::string cycle;
    // Depth-first walk that puts each dependency before that dependency's own list and drops
    // repeats. If a needs b and c, and both need d, the list of a becomes b, d, c. Finished lists
    // are kept in closure, so shared dependencies are worked out once.
    std::function<bool(const std::string&)> resolve = [&](const std::string& name) -> bool {
        if (closure.count(name)) return true;
        // The set holds the names on the current path only. Meeting one again means a cycle: with
        // a needing b and b needing a, the second visit to a fails and a is reported.
        if (!visiting.insert(name).second) {
            cycle = name;
            return false;
        }
        std::vector<std::string> all;
        for (const std::string& d : sources[name].direct) {
            if (!resolve(d)) return false;
            auto add = [&](const std::string& x) {
                if (x != name && std::find(all.begin(), all.end(), x) == all.end()) all.push_back(x);
            };
            add(d);
            for (const std::string& dd : closure[d]) add(dd);
        }
        // Taken off the path once done, so that it holds only unfinished names.
        visiting.erase(name);
        closure[name] = std::move(all);
        return true;
    };
    for (const auto& [name, src] : sources)
        if (!resolve(name)) return Fail("the dependencies of " + cycle + " form a cycle");

    PackReport report;
    // Bundles are written one at a time; when a later one fails, those already written stay in
    // outDir.
    for (const auto& [name, src] : sources) {
        Engine::AssetBundleWriter writer;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(src.folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (Hidden(it->path())) {
                // Skipping the folder entry alone would still descend into it and pack files whose
                // own names have no dot.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(ec)) files.push_back(it->path());
        }
        if (ec) return Fail("cannot list " + src.folder.string() + ": " + ec.message());
        // Keeps the order of assets inside the bundle independent of the file system.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            // Relative to the asset root, not the bundle's folder, so the name keeps the top
            // folder, as in "common/prefab/a.prefab", with forward slashes on every platform and
            // its case unchanged.
            std::string assetName = f.lexically_relative(assetsDir).generic_string();
            std::optional<std::string> bytes = Engine::Files::ReadFile(f);
            if (!bytes) return Fail("cannot read " + f.string());
            if (!writer.Add(assetName, Engine::AssetTypeForPath(assetName), std::move(*bytes)))
                return Fail("cannot add " + assetName);
        }
        if (!writer.WriteFile(outDir / name, key)) return Fail("cannot write " + (outDir / name).string());
        report.bundles.push_back(ManifestEntry{name, closure[name]});
    }
    // Bundles downloaded at run time: named by the manifest, not packed here.
    std::vector<ManifestEntry> listed = report.bundles;
    // Added to the copy only: the manifest lists remote bundles, with empty dependency lists,
    // while the report names just what was packed here.
    for (const std::string& name : remote) listed.push_back(ManifestEntry{name, {}});
    if (!WriteBundleManifest(outDir / std::string(manifestName), listed, key))
        return Fail("cannot write the manifest " + (outDir / std::string(manifestName)).string());
    report.ok = true;
    return report;
}

}  // namespace Tavol::Framework::AssetBundles
