/*
 * Links in-memory properties to the key-value store. Each constructor loads its starting value
 * through a reader that checks the stored kind, then attaches a writer that owns the key and
 * stores the values it is handed. Plain properties attach it with Bind, bindable ones with
 * Register. Values that cannot be used go through KeepCorruptStoredText, which logs them and
 * copies them to a backup key. Longs travel as decimal text, so they have their own parser and
 * loader.
 */
#include "framework/stored_property.h"

#include <charconv>

#include "engine/platform/kv_store.h"
#include "framework/log_utils.h"

namespace Tavol::Framework {

namespace {

using StoreType = Engine::KeyValueStore::Type;

bool ReadBool(const std::string& key, bool defaultValue) {
    CheckStoredType(key, StoreType::Int);
    // Must mirror BoolWriter, which stores 1 or 0. Any other int reads as false, even when the
    // default is true.
    return Engine::Prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}
int ReadInt(const std::string& key, int defaultValue) {
    CheckStoredType(key, StoreType::Int);
    return Engine::Prefs().GetInt(key, defaultValue);
}
float ReadFloat(const std::string& key, float defaultValue) {
    CheckStoredType(key, StoreType::Float);
    return Engine::Prefs().GetFloat(key, defaultValue);
}
std::string ReadString(const std::string& key, const std::string& defaultValue) {
    CheckStoredType(key, StoreType::String);
    return Engine::Prefs().GetString(key, defaultValue);
}

const char* KindName(StoreType type) {
    switch (type) {
        case StoreType::Int: return "an int";
        case StoreType::Float: return "a float";
        case StoreType::String: return "a string";
        case StoreType::None: break;
    }
    // Reached for None. Leaving default out of the switch lets the compiler warn when a new kind
    // is not handled.
    return "nothing";
}

// The writing handlers hold only the key, so a moved property keeps writing
// to the right place.
auto BoolWriter(std::string key) {
    return [key = std::move(key)](const bool& value) { Engine::Prefs().SetInt(key, value ? 1 : 0); };
}
auto IntWriter(std::string key) {
    return [key = std::move(key)](const int& value) { Engine::Prefs().SetInt(key, value); };
}
auto FloatWriter(std::string key) {
    return [key = std::move(key)](const float& value) { Engine::Prefs().SetFloat(key, value); };
}
auto StringWriter(std::string key) {
    return [key = std::move(key)](const std::string& value) { Engine::Prefs().SetString(key, value); };
}
auto LongWriter(std::string key) {
    // Writes the text form that LoadStoredLong parses; the two have to change together.
    return [key = std::move(key)](const int64_t& value) { Engine::Prefs().SetString(key, LongToText(value)); };
}

}  // namespace

std::string CorruptBackupKey(std::string_view key) {
    std::string backup(key);
    backup += ".corrupt";
    return backup;
}

// The entry under key itself is left alone, so until something saves over it, every further load
// reports it again. There is one backup per key: a later unreadable text replaces the earlier one.
void KeepCorruptStoredText(std::string_view key, std::string_view text, std::string_view why) {
    const std::string backup = CorruptBackupKey(key);
    std::string line = "Stored value \"";
    line += key;
    line += "\" is unreadable (";
    line += why;
    line += "); using the default. The stored text is kept under \"";
    line += backup;
    line += "\".";
    LogUtils::LogError(line);
    Engine::Prefs().SetString(backup, text);
}

bool CheckStoredType(std::string_view key, Engine::KeyValueStore::Type expected) {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    const StoreType held = prefs.TypeOf(key);
    // An absent key is no mismatch; the caller's default covers it.
    if (held == StoreType::None || held == expected) return true;
    std::string text;
    if (held == StoreType::Int) {
        text = std::to_string(prefs.GetInt(key));
    } else if (held == StoreType::Float) {
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, which fits easily in 32 chars. It adds no terminator, so written.ptr marks the
        // end.
        auto written = std::to_chars(buffer, buffer + sizeof(buffer), prefs.GetFloat(key));
        text.assign(buffer, written.ptr);
    } else {
        text = prefs.GetString(key);
    }
    // With int 5 under a key read as a string, the backup text is "5" and the reason is "it holds
    // an int where a string is read".
    KeepCorruptStoredText(key, text, std::string("it holds ") + KindName(held) + " where " + KindName(expected) +
                                         " is read");
    return false;
}

std::string LongToText(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 chars, so the conversion cannot run out of
    // room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Leaves value untouched unless the whole text is a number in range, so callers can preload it
// with a default.
bool TryParseLong(std::string_view text, int64_t& value) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so the plus is removed by hand. The second test stops
    // "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int64_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Both tests are needed: "12x" parses without an error but stops at the x, while
    // 9223372036854775808 is one past the maximum and sets an error.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

int64_t LoadStoredLong(std::string_view key, int64_t defaultValue) {
    Engine::KeyValueStore& prefs = Engine::Prefs();
    if (!prefs.HasKey(key)) return defaultValue;
    // The check has already logged and backed up the value, so this only returns. An int 7 under
    // the key is not converted; the default is used.
    if (!CheckStoredType(key, StoreType::String)) return defaultValue;
    const std::string text = prefs.GetString(key, LongToText(defaultValue));
    int64_t value = defaultValue;
    // Empty text fails to parse too, so it is reported as corrupt, unlike a key that is absent.
    if (TryParseLong(text, value)) return value;
    KeepCorruptStoredText(key, text, "not a decimal 64-bit integer");
    return defaultValue;
}

StoredBooleanProperty::StoredBooleanProperty(std::string saveKey, bool defaultValue) {
    // The read has to come first, because the next line moves saveKey into the writer and leaves
    // it unspecified. The same order holds in all the constructors below.
    mValue = ReadBool(saveKey, defaultValue);
    Bind(BoolWriter(std::move(saveKey)));
}

StoredFloatProperty::StoredFloatProperty(std::string saveKey, float defaultValue) {
    mValue = ReadFloat(saveKey, defaultValue);
    Bind(FloatWriter(std::move(saveKey)));
}

StoredStringProperty::StoredStringProperty(std::string saveKey, std::string defaultValue) {
    mValue = ReadString(saveKey, defaultValue);
    Bind(StringWriter(std::move(saveKey)));
}

StoredIntProperty::StoredIntProperty(std::string saveKey, int defaultValue) {
    mValue = ReadInt(saveKey, defaultValue);
    Bind(IntWriter(std::move(saveKey)));
}

StoredLongProperty::StoredLongProperty(std::string saveKey, int64_t defaultValue) {
    mValue = LoadStoredLong(saveKey, defaultValue);
    Bind(LongWriter(std::move(saveKey)));
}

StoredBindableBooleanProperty::StoredBindableBooleanProperty(std::string saveKey, bool defaultValue) {
    mValue = ReadBool(saveKey, defaultValue);
    Register(BoolWriter(std::move(saveKey))).KeepForever();
}

StoredBindableFloatProperty::StoredBindableFloatProperty(std::string saveKey, float defaultValue) {
    mValue = ReadFloat(saveKey, defaultValue);
    Register(FloatWriter(std::move(saveKey))).KeepForever();
}

StoredBindableStringProperty::StoredBindableStringProperty(std::string saveKey, std::string defaultValue) {
    mValue = ReadString(saveKey, defaultValue);
    Register(StringWriter(std::move(saveKey))).KeepForever();
}

StoredBindableIntProperty::StoredBindableIntProperty(std::string saveKey, int defaultValue) {
    mValue = ReadInt(saveKey, defaultValue);
    Register(IntWriter(std::move(saveKey))).KeepForever();
}

StoredBindableLongProperty::StoredBindableLongProperty(std::string saveKey, int64_t defaultValue) {
    mValue = LoadStoredLong(saveKey, defaultValue);
    Register(LongWriter(std::move(saveKey))).KeepForever();
}

}  // namespace Tavol::Framework
