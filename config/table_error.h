#pragma once
// The one error the design tables raise to their readers: a table file that is
// not a JSON array of valid rows, a duplicate key, a failed reload, or Get of a
// key the table does not hold. Everything else in the configuration layer logs
// and falls back instead of throwing.
#include <stdexcept>
#include <string>

namespace cfg {

class TableError : public std::runtime_error {
public:
    enum class Kind {
        Serialization,  // malformed text, a row that is not an object, a missing or mistyped member
        Argument,       // a duplicate key or item id, a failed reload
        KeyNotFound,    // Get of an absent key
    };

    TableError(Kind kind, const std::string& message) : std::runtime_error(message), mKind(kind) {}

    Kind GetKind() const { return mKind; }

private:
    Kind mKind;
};

}  // namespace cfg
