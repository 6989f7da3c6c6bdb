#pragma once
// The cipher of the images the game keeps on disk: AES-256 in CBC mode with
// PKCS#7 padding over a whole buffer, one key and one IV for every file and
// every run, so a cached image can be read again only under the key that
// wrote it.
//
// The key and the IV are settings: the built-in defaults below, replaced by
// the environment variables named next to them (hexadecimal digits: 64 for
// the key, 32 for the IV), or for this run by SetAESKey / SetAESIV. A value of
// the wrong size is ignored (logged). Neither is ever logged.
#include <optional>
#include <string>
#include <string_view>

namespace Tavol::Common {

class EncryUtils {
public:
    static constexpr std::string_view kDefaultAESKey = "Tornaval.Local.Images.Key.v1.aes";  // 32 bytes
    static constexpr std::string_view kDefaultAESIV = "Tornaval.Img.IV1";                   // 16 bytes
    static constexpr std::string_view kKeyVariable = "TAVOL_IMAGE_CACHE_KEY";
    static constexpr std::string_view kIvVariable = "TAVOL_IMAGE_CACHE_IV";

    // The key (32 bytes) and IV (16 bytes) in use.
    static std::string AESKey();
    static std::string AESIV();
    // Replace them for this run; nullopt restores the setting. False (and no
    // change) for a value of the wrong size.
    static bool SetAESKey(std::optional<std::string> key);
    static bool SetAESIV(std::optional<std::string> iv);

    // Nullopt when the cipher fails. Decrypting gives the reason in `error`
    // (wrong length, bad padding), never any of the data.
    static std::optional<std::string> AESEncrypt(std::string_view bytes);
    static std::optional<std::string> AESDecrypt(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace Tavol::Common
