/*
 * Expands the event table into the Properties() bodies and holds the one send path the records
 * share. Track asks the concrete record for its key and its JSON object and hands both to
 * ThinkingAnalyticsSdk. Each table field becomes one assignment that passes through PropertyValue,
 * where float is the only type converted before it is stored.
 */
#include "services/ta_events.h"

#include <type_traits>

#include "engine/scene/app.h"
#include "framework/log_utils.h"
#include "services/revenue_model.h"
#include "services/thinking_analytics_sdk.h"

namespace Tavol::Common {

namespace {

// A float goes out as the decimal its shortest text names (1.99f as 1.99).
template <typename T>
Tavol::Framework::Json PropertyValue(const T& value) {
    // if constexpr discards the untaken branch for each T, so AmountOf is never instantiated for
    // strings, bools or vectors.
    if constexpr (std::is_same_v<T, float>) {
        // Widening the float directly would carry its binary rounding along: 1.99f as a double is
        // about 1.9900000095.
        return RevenueModel::AmountOf(value);
    } else {
        // Relies on an implicit conversion to Json, so a new field type in the table needs one as
        // well.
        return value;
    }
}

}  // namespace

// Reads the fields at the moment of the call: a later change to the record is not sent, and the
// same record can be changed and tracked again.
void AbstractTAEvent::Track() const {
    // Checked before Instance(), so the scene singleton is not asked for without an app. The event
    // is dropped, not queued for later.
    if (!Engine::App::TryCurrent()) {
        Tavol::Framework::LogUtils::LogWarning("AbstractTAEvent: no running app; " + std::string(EventKey()) +
                                               " not sent");
        return;
    }
    ThinkingAnalyticsSdk::Instance()->Track(EventKey(), Properties());
}

// Starts from object() so that a record without fields, such as RepairTAEvent, still yields an
// empty object. The key is not needed here, because the struct already holds it.
#define TAVOL_TA_WRITE_RECORD(Type, key)             \
    Tavol::Framework::Json Type::Properties() const { \
        Tavol::Framework::Json properties = Tavol::Framework::Json::object();
// The member name doubles as the JSON key: FIELD(int32_t, adScene) turns into
// properties["adScene"] = PropertyValue(adScene). Renaming a field therefore renames the reported
// property too.
#define TAVOL_TA_WRITE_FIELD(FieldType, name) properties[#name] = PropertyValue(name);
#define TAVOL_TA_WRITE_END(Type) \
    return properties;           \
    }

TAVOL_TA_EVENT_RECORDS(TAVOL_TA_WRITE_RECORD, TAVOL_TA_WRITE_FIELD, TAVOL_TA_WRITE_END)

#undef TAVOL_TA_WRITE_RECORD
#undef TAVOL_TA_WRITE_FIELD
#undef TAVOL_TA_WRITE_END

}  // namespace Tavol::Common
