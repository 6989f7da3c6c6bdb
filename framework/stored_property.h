#pragma once
// Observable properties that live in the persistent key-value store
// (Engine::Prefs()), one key per value, named "<Model>.<field>".
//
// Construction reads the key once, with the given default when it is absent,
// straight into the value: nobody is told and nothing is written back, so a
// key never written stays absent. From then on the in-memory value is the
// truth and every accepted change is written through at once (the store
// commits it at the end of the frame). The writing handler is bound first, so
// it runs before every listener attached later.
//
// - the older-family classes (StoredIntProperty ...) follow Property's rule:
//   the first assignment after construction writes even an equal value, later
//   ones only a different value;
// - the bindable classes (StoredBindableIntProperty ...) write only a value
//   that differs;
// - SetValueWithoutEvent never writes.
//
// Encodings: bool as int 1/0 (reads true exactly when the int is 1), int and
// float as themselves, string as itself, 64-bit long as its decimal text.
// Stored long text that is not a decimal 64-bit integer, and a value of
// another kind than the property reads (a string where an int belongs), are
// logged, kept under "<key>.corrupt" as text for inspection, and the default
// is used.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/kv_store.h"
#include "framework/bindable_property.h"
#include "framework/property.h"

namespace Tavol::Framework {

class StoredBooleanProperty : public Property<bool> {
public:
    StoredBooleanProperty(std::string saveKey, bool defaultValue);
};

class StoredFloatProperty : public Property<float> {
public:
    StoredFloatProperty(std::string saveKey, float defaultValue);
};

class StoredStringProperty : public Property<std::string> {
public:
    StoredStringProperty(std::string saveKey, std::string defaultValue);
};

class StoredIntProperty : public IntProperty {
public:
    StoredIntProperty(std::string saveKey, int defaultValue);
};

class StoredLongProperty : public Property<int64_t> {
public:
    StoredLongProperty(std::string saveKey, int64_t defaultValue);
};

class StoredBindableBooleanProperty : public BindableProperty<bool> {
public:
    StoredBindableBooleanProperty(std::string saveKey, bool defaultValue);
};

class StoredBindableFloatProperty : public BindableProperty<float> {
public:
    StoredBindableFloatProperty(std::string saveKey, float defaultValue);
};

class StoredBindableStringProperty : public BindableProperty<std::string> {
public:
    StoredBindableStringProperty(std::string saveKey, std::string defaultValue);
};

class StoredBindableIntProperty : public BindableProperty<int> {
public:
    StoredBindableIntProperty(std::string saveKey, int defaultValue);
};

class StoredBindableLongProperty : public BindableProperty<int64_t> {
public:
    StoredBindableLongProperty(std::string saveKey, int64_t defaultValue);
};

// --- Shared by the stored properties and StorageUtility ---

// The key under which unreadable stored text is kept: key + ".corrupt".
std::string CorruptBackupKey(std::string_view key);
// Logs that the text under key could not be read (why), and keeps the text
// under CorruptBackupKey(key) so nothing the player had is thrown away.
void KeepCorruptStoredText(std::string_view key, std::string_view text, std::string_view why);

// True when the key is absent or holds a value of the expected kind;
// otherwise the value is kept aside and logged as KeepCorruptStoredText does.
bool CheckStoredType(std::string_view key, Engine::KeyValueStore::Type expected);

// Decimal text of a 64-bit integer, and its strict reading (surrounding
// white space and a leading '+' allowed; anything else fails).
std::string LongToText(int64_t value);
bool TryParseLong(std::string_view text, int64_t& value);

// Reads a long stored as decimal text, falling back (and keeping the text)
// when it is not a number.
int64_t LoadStoredLong(std::string_view key, int64_t defaultValue);

}  // namespace Tavol::Framework
