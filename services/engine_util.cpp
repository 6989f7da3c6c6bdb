#include "services/engine_util.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "config/app_config.h"
#include "engine/platform/crypto.h"
#include "engine/platform/device_info.h"
#include "engine/platform/http.h"
#include "engine/platform/screen.h"
#include "framework/log_utils.h"
#include "services/platform.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

std::optional<std::string>& AddressOverride() {
    static std::optional<std::string> address;
    return address;
}

bool IsPlainAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || std::string_view("?&#/:%\\\"<>").find(c) != std::string_view::npos;
    });
}

std::string Decimal(int value) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

std::string EngineUtil::MD5Encrypt(std::string_view text) { return Engine::Crypto::Md5Hex(text); }

std::string EngineUtil::SupportAddress() {
    if (AddressOverride()) return *AddressOverride();
    if (const char* value = std::getenv(std::string(kSupportAddressVariable).c_str()); value && *value) {
        if (IsPlainAddress(value)) return value;
        LogUtils::LogError(std::string(kSupportAddressVariable) + " is not a plain e-mail address; using the built-in one");
    }
    return std::string(kDefaultSupportAddress);
}

bool EngineUtil::SetSupportAddress(std::optional<std::string> address) {
    if (address && !IsPlainAddress(*address)) {
        LogUtils::LogError("EngineUtil: '" + *address + "' is not a plain e-mail address; kept the one in use");
        return false;
    }
    AddressOverride() = std::move(address);
    return true;
}

std::string EngineUtil::MyEscapeURL(std::string_view text) {
    std::string escaped = Engine::UrlEncodeFormComponent(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}

std::string EngineUtil::FeedbackBody() {
    Platform& platform = *Platform::Instance();
    std::string body = "My problem/suggestion is:\n\n\n\n\n\n*************************\n";
    body += "Please don't delete the important info below!\n";
    body += "Platform: " + Engine::DeviceInfo::PlatformName() + "\n";
    body += "Version: " + std::string(AppConfig::ClientVersion) + "\n";
    body += "PackageName: " + std::string(AppConfig::AppId) + "\n";
    body += "TouristID: " + platform.DeviceId() + "\n";
    body += "DeviceModel: " + Engine::DeviceInfo::DeviceModel().value_or("") + "\n";
    body += "OSVersion: " + Decimal(platform.GetDeviceSystemVersion()) + "\n";
    body += "ScreenSize: (" + Decimal(Engine::Screen::Width()) + "," + Decimal(Engine::Screen::Height()) + ")\n";
    body += "Language: " + platform.GetSystemLanguageName() + "\n";
    return body;
}

std::string EngineUtil::FeedbackMailUrl() {
    return "mailto:" + SupportAddress() + "?subject=" + "&body=" + MyEscapeURL(FeedbackBody());
}

void EngineUtil::SendEmail() { Engine::DeviceInfo::OpenURL(FeedbackMailUrl()); }

std::u16string EngineUtil::XorEncrypt(std::u16string_view content, std::u16string_view key) {
    if (key.empty()) {
        LogUtils::LogError("EngineUtil XorEncrypt: an empty key gives no text");
        return {};
    }
    std::u16string out(content);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(out[i] ^ key[i % key.size()]);
    return out;
}

std::u16string EngineUtil::XorDecrypt(std::vector<char16_t>& data, std::u16string_view key) {
    if (key.empty()) {
        LogUtils::LogError("EngineUtil XorDecrypt: an empty key gives no text");
        return {};
    }
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char16_t>(data[i] ^ key[i % key.size()]);
    return std::u16string(data.begin(), data.end());
}

}  // namespace Tavol::Common
