/*
 * Converts amounts between numbers and text with std::to_chars and std::from_chars, which ignore
 * the locale, and adds to a stored text amount by parsing it, summing and writing it back.
 */
#include "services/revenue_model.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "framework/log_utils.h"

namespace Tavol::Common {

std::string RevenueModel::AmountText(double value) {
    // Shortest text that reads back as the same double; never a locale's comma.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

double RevenueModel::AmountValue(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text has to be a finite number: "1.5x" stops before the end and "inf" parses but
    // is not finite, so both give 0.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return 0.0;
    return value;
}

double RevenueModel::AmountOf(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double result = 0.0;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, result);
    return result;
}

void RevenueModel::AddToAmount(Tavol::Framework::Property<std::string>& amount, double add) {
    const std::string stored = amount.Value();
    double value = 0.0;
    const char* end = stored.data() + stored.size();
    const auto parsed = std::from_chars(stored.data(), end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value)) {
        Tavol::Framework::LogUtils::LogError("RevenueModel: stored amount is not a number, counted as 0: " + stored);
        value = 0.0;
    }
    // An infinite or NaN add is skipped, but the amount is still written back, which also replaces
    // an unreadable stored text with a valid number.
    if (std::isfinite(add)) value += add;
    amount.Value(AmountText(value));
}

}  // namespace Tavol::Common
