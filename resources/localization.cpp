/*
 * Answers display texts by key from a table filled from one JSON file per language. The system
 * language code is mapped to a language, the language to a file path, and the parsed file to a
 * list in file order plus an index from key to position. The first lookup runs this chain when no
 * table is loaded; a switch sets the language first and then loads without asking the system
 * again. List and index are shared static state and have to change together.
 */
#include "resources/localization.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"
#include "resources/asset.h"
#include "resources/resources_load.h"

namespace Tavol::Framework {
namespace {

struct LanguageRow {
    LanguageType type;
    std::string_view name;
    std::string_view display;
};

// The name serves both as the file name and as the code matched against the system language. Rows
// are found by type, not by position; a LanguageType without a row has an empty name, and
// LoadTable refuses it.
constexpr std::array<LanguageRow, 18> kLanguages = {{
    {LanguageType::unKown, "unKown", "unKown"},
    {LanguageType::des, "des", "简述"},
    {LanguageType::en, "en", "英文"},
    {LanguageType::fr, "fr", "法语"},
    {LanguageType::de, "de", "德语"},
    {LanguageType::pt, "pt", "葡萄牙语"},
    {LanguageType::es, "es", "西班牙语"},
    {LanguageType::ja, "ja", "日语"},
    {LanguageType::ko, "ko", "韩语"},
    {LanguageType::ru, "ru", "俄语"},
    {LanguageType::hi, "hi", "印度语"},
    {LanguageType::it, "it", "意大利语"},
    {LanguageType::zh_tw, "zh_tw", "中文繁体"},
    {LanguageType::uk, "uk", "乌克兰语"},
    {LanguageType::tr, "tr", "土耳其语"},
    {LanguageType::pl, "pl", "波兰语"},
    {LanguageType::cs, "cs", "捷克语"},
    {LanguageType::hu, "hu", "匈牙利语"},
}};

const LanguageRow* Row(LanguageType type) {
    for (const LanguageRow& row : kLanguages)
        if (row.type == type) return &row;
    return nullptr;
}

std::string Decimal(int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A source's answer is used as it comes, without LanguageCodeOfLocale, so it has to be a bare
// lower-case code: "fr" gives fr, but "fr_FR" matches no row and ends as en.
std::string SystemLanguageCode(const std::function<std::string()>& source) {
    return source ? source() : Localization::DeviceLanguageCode();
}

}  // namespace

std::string_view LanguageTypeName(LanguageType type) {
    const LanguageRow* row = Row(type);
    return row ? row->name : std::string_view();
}

std::string_view LanguageTypeEn(LanguageType type) {
    const LanguageRow* row = Row(type);
    return row ? row->display : std::string_view();
}

// --- Texts -------------------------------------------------------------------------

std::string Localization::GetString(const std::string& key) {
    if (!sLoaded) LoadLocalLanguageFile(true);
    auto it = sIndex.find(key);
    return it == sIndex.end() ? std::string() : sTexts[it->second].second;
}

std::string Localization::GetString(int id) { return GetString(Decimal(id)); }

std::string Localization::GetKeyByContent(const std::string& text) {
    for (const auto& [key, value] : sTexts)
        if (value == text) return key;
    return {};
}

// --- Language ----------------------------------------------------------------------

LanguageType Localization::GetCurrentLangageType() {
    if (sLanType == LanguageType::unKown) LoadLocalLanguageFile(true);
    return sLanType;
}

LanguageType Localization::LanguageTypeOfCode(std::string_view code) {
    if (code == "zh") return LanguageType::zh_tw;  // every Chinese region reads the traditional texts
    // Only real languages: "des" holds no player texts, and -2 would mean "not decided".
    for (const LanguageRow& row : kLanguages)
        if (static_cast<int>(row.type) >= 0 && row.name == code) return row.type;
    return LanguageType::en;
}

void Localization::InitLocalLanguageType() {
    const std::string code = SystemLanguageCode(sSystemLanguage);
    LogUtils::Log(">>>>>>>>>> language = " + code);
    sLanType = LanguageTypeOfCode(code);
}

void Localization::SetLocalLanguageType(LanguageType type) {
    sLanType = type;
    // zh_tw is stored as "LanguageNew10". The loaded table is left alone, so GetString keeps
    // answering from it until the next load.
    Engine::Prefs().SetString(StoredLanguageKey, std::string(StoredLanguageKey) + Decimal(static_cast<int>(type)));
}

int Localization::getLanguageTypeByName(std::string_view name) {
    std::string digits;
    // Digits are joined across gaps and a minus sign is dropped: "a1b2" gives 12 and "-1" gives 1.
    // The number is not checked against the language list.
    for (char c : name)
        if (c >= '0' && c <= '9') digits += c;
    int value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || result.ec != std::errc()) return static_cast<int>(LanguageType::unKown);
    return value;
}

// --- Loading -----------------------------------------------------------------------

std::string Localization::FilePath(LanguageType type) {
    std::string path(ConfigPath);
    path.replace(path.find("{0}"), 3, LanguageTypeName(type));
    return path;
}

bool Localization::LoadTable(LanguageType type, std::vector<std::pair<std::string, std::string>>& table) {
    table.clear();
    if (LanguageTypeName(type).empty()) return false;
    const std::string path = FilePath(type);
    const std::string bundle(LanguageBundle);
    ResourcesLoad& resources = ResourcesLoad::Instance();
    std::shared_ptr<TextAsset> asset = resources.GetAsset<TextAsset>(path, bundle);
    if (!asset) return false;
    const std::string text = asset->Bytes();
    resources.ReleaseAsset(path, bundle, asset);

    const std::optional<nlohmann::ordered_json> doc = Engine::ParseJson<nlohmann::ordered_json>(text, nullptr, path);
    if (!doc || !doc->is_object()) return false;
    for (const auto& [key, value] : doc->items()) {
        // Strings and nulls are handled before is_primitive, which is true for them too: dump
        // would put quotes round a string and turn null into "null". Numbers and booleans take
        // their JSON form, 5 giving "5".
        if (value.is_string()) table.emplace_back(key, value.get<std::string>());
        else if (value.is_null()) table.emplace_back(key, std::string());
        else if (value.is_primitive()) table.emplace_back(key, value.dump());
        else return false;  // a list or an object is no text
    }
    return true;
}

void Localization::LoadLocalLanguageFile(bool needInitLocalLanguageType) {
    sLoaded = false;
    if (needInitLocalLanguageType) InitLocalLanguageType();

    std::vector<std::pair<std::string, std::string>> table;
    if (!LoadTable(sLanType, table)) {
        const std::string wanted = FilePath(sLanType);
        // English is not tried twice when it is itself the language that failed. LoadTable clears
        // the table first, so entries read before a failure do not mix with the English ones.
        if (sLanType != LanguageType::en && LoadTable(LanguageType::en, table)) {
            LogUtils::LogError("Localization: \"" + wanted + "\" in \"" + std::string(LanguageBundle) +
                               "\" is missing or not a JSON object of texts; showing the English texts");
        } else {
            table.clear();
            const char* english = sLanType == LanguageType::en ? "" : ", and so is the English file";
            LogUtils::LogError("Localization: \"" + wanted + "\" in \"" + std::string(LanguageBundle) +
                               "\" is missing or not a JSON object of texts" + english +
                               "; texts stay empty until the next language load");
        }
    }
    sTexts = std::move(table);
    sIndex.clear();
    // Positions refer to the new sTexts, so the index is built after the move. try_emplace keeps
    // the first position should a key repeat.
    for (size_t i = 0; i < sTexts.size(); ++i) sIndex.try_emplace(sTexts[i].first, i);
    // Set even after a failed load; otherwise each GetString would go through the whole load
    // again.
    sLoaded = true;
}

void Localization::SwitchLanguage(LanguageType type) {
    SetLocalLanguageType(type);
    LoadLocalLanguageFile(false);
}

// --- The system language -----------------------------------------------------------

std::string Localization::LanguageCodeOfLocale(std::string_view locale) {
    size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string Localization::DeviceLanguageCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code = LanguageCodeOfLocale(value);
        // "C.UTF-8" arrives here as "c", and ".UTF-8" as an empty code. The first non-empty
        // variable settles the matter: LC_ALL=C gives en even when LANG is fr_FR.
        if (code.empty() || code == "c" || code == "posix") return "en";
        return code;
    }
    return "en";
}

void Localization::SetSystemLanguageSource(std::function<std::string()> source) {
    sSystemLanguage = std::move(source);
}

// The source given to SetSystemLanguageSource and the stored preference survive this; the next
// GetString decides the language afresh.
void Localization::Reset() {
    sLanType = LanguageType::unKown;
    sTexts.clear();
    sIndex.clear();
    sLoaded = false;
}

}  // namespace Tavol::Framework
