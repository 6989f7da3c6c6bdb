#pragma once
// Small helpers the game shares: the MD5 text that names downloaded files
// (and records which vehicle bundle was fetched), the player-feedback mail,
// the URL escaping for it, and a pair of XOR helpers.
//
// The feedback mail goes to the support address, a setting: the built-in
// default below, replaced by the environment variable named next to it, or for
// this run by SetSupportAddress.
//
// Static helpers without state of their own; frame-loop only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavol::Common {

class EngineUtil {
public:
    static constexpr std::string_view kDefaultSupportAddress = "support@tornaval.test";
    static constexpr std::string_view kSupportAddressVariable = "TAVOL_SUPPORT_EMAIL";

    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string MD5Encrypt(std::string_view text);

    // --- Feedback mail
    // Opens a "mailto:" URL to the support address, its body holding the
    // labelled device lines. Returns at once; nothing happens in the game
    // when the host has no mail application.
    static void SendEmail();
    // The body SendEmail writes, before escaping.
    static std::string FeedbackBody();
    // The whole "mailto:" URL SendEmail opens.
    static std::string FeedbackMailUrl();

    static std::string SupportAddress();
    // Nullopt restores the setting. False (no change) for a text that is not
    // one plain address (it must hold one "@" and nothing a URL would split on).
    static bool SetSupportAddress(std::optional<std::string> address);

    // Form escaping of the text's UTF-8 bytes, with every space as "%20".
    static std::string MyEscapeURL(std::string_view text);

    // --- XOR over 16-bit characters
    // Each character of the content XOR the key character at the same index
    // modulo the key's length. An empty key gives an empty result (logged).
    static std::u16string XorEncrypt(std::u16string_view content, std::u16string_view key);
    // The same, in place on the array; the result as text.
    static std::u16string XorDecrypt(std::vector<char16_t>& data, std::u16string_view key);
};

}  // namespace Tavol::Common
