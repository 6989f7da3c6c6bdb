#pragma once
// The game's language and its display texts. Localization decides the
// language from the device's system language and answers texts by key from
// one JSON file per language, "language/<member name>.json" in the bundle
// "language.ab" (a JSON object of key -> text, keys such as "85" or text ids,
// compared exactly). Panels and widgets of every layer ask GetString.
//
// The system language decides at every start: the language stored under
// "LanguageNew" by SwitchLanguage (only the debug panel offers a choice) is
// written but never read back, and a switch lasts until the table is next
// loaded from the system language (reloadLocalData, or a GetString while no
// table is loaded).
//
// A language whose file is missing or is not a JSON object of texts shows the
// English texts instead, and with no English file either, empty texts; the
// failure is logged once per load and the table counts as loaded, so lookups
// never go back to the bundle on their own. The chosen language itself is
// kept (GetCurrentLangageType still answers it).
//
// All static, frame-loop only.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavol::Framework {

// The language numbers; a language's file is named after its member name.
enum class LanguageType : int {
    unKown = -2,  // not decided yet
    des = -1,
    en = 0,
    fr = 1,
    de = 2,
    pt = 3,
    es = 4,
    ja = 5,
    ko = 6,
    ru = 7,
    hi = 8,
    it = 9,
    zh_tw = 10,
    uk = 11,
    tr = 12,
    pl = 13,
    cs = 14,
    hu = 15,
};

// "en", "zh_tw", ...; empty for a number outside the list.
std::string_view LanguageTypeName(LanguageType type);
// The display name the debug panel shows while cycling through the languages.
std::string_view LanguageTypeEn(LanguageType type);

class Localization {
public:
    static constexpr std::string_view ConfigPath = "language/{0}.json";
    static constexpr std::string_view LanguageBundle = "language.ab";
    static constexpr std::string_view StoredLanguageKey = "LanguageNew";

    // --- Texts ---
    // The key's text, or the empty text when the table has none; loads the
    // table of the system language first when none is loaded.
    static std::string GetString(const std::string& key);
    // GetString of the id written in decimal (85 looks up "85").
    static std::string GetString(int id);
    // The first key, in the file's order, whose text is exactly `text`; empty
    // when there is none or no table is loaded yet.
    static std::string GetKeyByContent(const std::string& text);
    static std::string GetReasonString(int) { return {}; }
    static int GetIdByImgName(const std::string&) { return 0; }

    // --- Language ---
    // The current language, decided from the system language on first use.
    static LanguageType GetCurrentLangageType();
    // Decides the language from the system language: "zh" (any region) is
    // zh_tw, a code equal to a language's member name is that language, any
    // other code is en.
    static void InitLocalLanguageType();
    // Sets the language and stores "LanguageNew" + its number under "LanguageNew".
    static void SetLocalLanguageType(LanguageType type);
    // The number formed by every decimal digit of the text ("LanguageNew12"
    // gives 12); -2 (not decided) when the text has no digits or too many.
    static int getLanguageTypeByName(std::string_view name);
    // The language of a system language code (the mapping of InitLocalLanguageType).
    static LanguageType LanguageTypeOfCode(std::string_view code);

    // --- Loading ---
    // Loads the table of the current language, deciding the language from the
    // system language first when asked to.
    static void LoadLocalLanguageFile(bool needInitLocalLanguageType);
    static void reloadLocalData() { LoadLocalLanguageFile(true); }
    // SetLocalLanguageType, then loads that language's table.
    static void SwitchLanguage(LanguageType type);
    // Whether a table is loaded (possibly the English or empty fallback).
    static bool IsLoaded() { return sLoaded; }

    // --- The system language ---
    // The device's language code: the language part of the first non-empty
    // of LC_ALL, LC_MESSAGES and LANG ("pt_BR.UTF-8" gives "pt"), "en" when
    // none is set or the locale is "C"/"POSIX".
    static std::string DeviceLanguageCode();
    // The language part of a locale name, in lower case.
    static std::string LanguageCodeOfLocale(std::string_view locale);
    // Replaces where the system language comes from (the platform bridge,
    // tests); an empty function restores DeviceLanguageCode.
    static void SetSystemLanguageSource(std::function<std::string()> source);

    // Back to the state at process start: no language, no table.
    static void Reset();

private:
    // False when the file is missing or not a JSON object of texts.
    static bool LoadTable(LanguageType type, std::vector<std::pair<std::string, std::string>>& table);
    static std::string FilePath(LanguageType type);

    static inline LanguageType sLanType = LanguageType::unKown;
    static inline std::vector<std::pair<std::string, std::string>> sTexts;  // file order
    static inline std::unordered_map<std::string, size_t> sIndex;            // key -> position
    static inline bool sLoaded = false;
    static inline std::function<std::string()> sSystemLanguage;
};

}  // namespace Tavol::Framework
