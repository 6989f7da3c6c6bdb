/*
 * Answers a game client's HTTP requests from local folders: form posts are checked and
 * acknowledged, config and static files are read from disk, and bundles can go out at a limited
 * rate. The constructor prepares the folder, the session key and the bundle table, and Install
 * then hangs the handlers on an httplib server. The handlers share one State through a shared_ptr,
 * so it can outlive the GameServer. Sessions are not stored: a session id is the user id sealed
 * under the key. After each handler, the post-routing step logs the request and calls the
 * observer.
 */
#include "tools/server/game_server.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/platform/crypto.h"

namespace Tavol::LocalServer {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view kLogName = "requests.log";
constexpr std::string_view kKeyName = "server.key";
// 4 MiB, tested before a line is appended, so the log can end up longer than this by its last
// line.
constexpr uintmax_t kLogRotateBytes = 4u * 1024u * 1024u;
// Applies to each header by itself, and is tested before the JSON headers are parsed.
constexpr size_t kMaxHeaderBytes = 1024;
constexpr size_t kMaxFieldBytes = 4 * 1024;
// cpp-httplib itself refuses a URL-encoded form above this (413), whatever
// the body limit says.
constexpr size_t kHttplibFormLimit = 8192;
// Smaller than kMaxFieldBytes, so a field the server accepts can still be shortened in the log.
constexpr size_t kLoggedValueBytes = 1024;
// Counts hex characters, so 256 of them stand for 128 sealed bytes. The sealed text is a user id
// of at most ten digits.
constexpr size_t kMaxSessionChars = 256;
constexpr size_t kMaxProductIdChars = 64;
// The unit of pacing: HandleBundle waits for one chunk's time, then sends it. Larger chunks would
// make a slow download arrive in coarser bursts.
constexpr size_t kBundleChunkBytes = 16 * 1024;
// Binds a sealed session to this use, so no other text sealed under the key reads as one.
constexpr std::string_view kSessionAad = "tornaval-session";

// The common headers every game request carries, in the client's order.
constexpr std::array<std::string_view, 10> kGameHeaders{"deviceid", "sessionid", "channel",  "gameid",       "version",
                                                        "gametype", "plan",      "launch",   "thirdpartyid", "cookiejson"};

// The lock is static because the constructor and the server's worker threads all report through
// here.
void Note(const std::string& line) {
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::fprintf(stderr, "tavol_server: %s\n", line.c_str());
}

// --- Form fields -------------------------------------------------------------

enum class FieldKind { Text, NonEmpty, Integer, JsonObject, ProductId };

// An optional field may be left out, but when it is sent its kind is still checked. The order of
// rules does not matter to CheckFields.
struct FieldRule {
    std::string_view name;
    FieldKind kind;
    bool required = true;
};

// The path is compared as it stands, so a trailing slash is part of it: "/event/report/" has one
// and "/notify/init" has none.
struct PostRoute {
    std::string_view path;
    std::vector<FieldRule> fields;
};

// Each path the client posts to, with its fields as the client adds them.
const std::vector<PostRoute>& PostRoutes() {
    using K = FieldKind;
    // Built once and never changed. Install keeps references to these elements in its handlers, so
    // the vector must live as long as the program and must not grow.
    static const std::vector<PostRoute> routes{
        {"/account/login", {{"deviceinfo", K::JsonObject}, {"notifytoken", K::Text, false}, {"userdata", K::JsonObject}}},
        {"/event/report/",
         {{"eventtype", K::Text}, {"eventkey", K::Text}, {"eventvalue", K::Text}, {"extra1", K::Text},
          {"extra2", K::Text}, {"extra3", K::Text}, {"deals", K::Integer}}},
        {"/level/report/entry/",
         {{"level", K::Integer}, {"levelid", K::Text}, {"leveltype", K::Integer}, {"mode", K::Integer},
          {"remoteconfigjson", K::JsonObject}}},
        {"/level/report/end/",
         {{"level", K::Integer}, {"leveltype", K::Integer}, {"mode", K::Integer}, {"levelid", K::Text},
          {"duration", K::Integer}, {"moves", K::Integer}, {"failmode", K::Integer}, {"validmoves", K::Integer},
          {"deadend", K::Integer}, {"startat", K::Integer}, {"endat", K::Integer},
          {"record_other_json", K::JsonObject}}},
        {"/inventory/report/",
         {{"propid", K::Integer}, {"debtid", K::Integer}, {"chgnum", K::Integer}, {"newnum", K::Integer},
          {"timestamp", K::Integer}}},
        {"/notify/init", {{"notifytoken", K::NonEmpty}}},
        {"/pay/google/order", {{"productid", K::ProductId}}},
        {"/adshow/report",
         {{"type", K::Integer}, {"adtype", K::Integer}, {"adlocation", K::Integer}, {"typecount", K::Integer},
          {"locationcount", K::Integer}, {"extra1", K::Text}, {"extra2", K::Text}, {"extra3", K::Text}}},
        {"/feedback/report_v1",
         {{"gameid", K::Integer}, {"plan", K::Integer}, {"deviceid", K::NonEmpty}, {"channel", K::Text},
          {"version", K::Text}, {"timezone", K::Text}, {"deviceinfo", K::JsonObject}, {"content", K::NonEmpty},
          {"contact", K::Text}}},
    };
    return routes;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// A URL-encoded form body, its fields in the order sent; nullopt (and why)
// when a field has no name or comes twice.
std::optional<Fields> ParseForm(const std::string& body, std::string& why) {
    // An empty body gives an empty list, not an error; CheckFields then reports the first required
    // field as missing.
    Fields fields;
    if (body.empty()) return fields;
    size_t start = 0;
    // The last pair ends at the body's size, which puts start one past it and ends the loop. With
    // "a=1&" start becomes 4, equal to the size, so one more round sees an empty pair and refuses
    // the form.
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair(body.data() + start, end - start);
        const size_t eq = pair.find('=');
        if (pair.empty() || eq == 0) {
            why = "the form has a field without a name";
            return std::nullopt;
        }
        // Split first, decode after, so an encoded "%26" or "%3D" stays part of the text. The true
        // flag also turns "+" into a space.
        std::string name = httplib::detail::decode_url(std::string(pair.substr(0, eq)), true);
        std::string value = eq == std::string_view::npos
                                ? std::string()
                                : httplib::detail::decode_url(std::string(pair.substr(eq + 1)), true);
        // Names are compared after decoding, so "a=1&%61=2" counts as the same field twice.
        for (const auto& field : fields) {
            if (field.first == name) {
                why = "the field \"" + name + "\" is sent twice";
                return std::nullopt;
            }
        }
        fields.emplace_back(std::move(name), std::move(value));
        start = end + 1;
    }
    return fields;
}

// Accepts what fits a signed 64-bit number, with a leading minus but no plus or spaces. Twenty
// characters is the length of the smallest value, -9223372036854775808. Requiring the parse to end
// at the last character refuses "12x".
bool IsInteger(std::string_view text) {
    if (text.empty() || text.size() > 20) return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The false argument makes a parse error return a discarded value instead of throwing. Arrays,
// numbers and strings are valid JSON but are refused here.
bool IsJsonObject(std::string_view text) {
    const Json value = Json::parse(text, nullptr, false);
    return !value.is_discarded() && value.is_object();
}

bool IsProductId(std::string_view text) {
    if (text.empty() || text.size() > kMaxProductIdChars) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

// Why the fields do not fit the route; empty when they do.
std::string CheckFields(const PostRoute& route, const Fields& fields) {
    // Sent fields are checked before missing ones, so a misspelt name is reported as unknown and
    // not as the missing field it was meant to be.
    for (const auto& [name, value] : fields) {
        const auto rule = std::find_if(route.fields.begin(), route.fields.end(),
                                       [&](const FieldRule& r) { return r.name == name; });
        if (rule == route.fields.end()) return "unknown field \"" + name + "\"";
        // The length test comes before the kind, so an oversized text never reaches the JSON
        // parser.
        if (value.size() > kMaxFieldBytes)
            return "the field \"" + name + "\" is longer than " + std::to_string(kMaxFieldBytes) + " bytes";
        switch (rule->kind) {
            case FieldKind::Text: break;
            case FieldKind::NonEmpty:
                if (value.empty()) return "the field \"" + name + "\" is empty";
                break;
            case FieldKind::Integer:
                if (!IsInteger(value)) return "the field \"" + name + "\" is not a whole number";
                break;
            case FieldKind::JsonObject:
                if (!IsJsonObject(value)) return "the field \"" + name + "\" is not a JSON object";
                break;
            case FieldKind::ProductId:
                if (!IsProductId(value)) return "the field \"" + name + "\" is not a product id";
                break;
        }
    }
    // Looks for presence alone: a required Text field may be empty, as in "extra1=", but it must
    // be sent.
    for (const FieldRule& rule : route.fields) {
        if (!rule.required) continue;
        const bool sent = std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == rule.name; });
        if (!sent) return "the field \"" + std::string(rule.name) + "\" is missing";
    }
    return {};
}

// Gives an empty string both for an absent and for an empty field, so the caller relies on
// CheckFields having passed.
std::string FieldValue(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

// --- Headers -----------------------------------------------------------------

bool IsDigits(std::string_view text) {
    // Stricter than IsInteger: no sign is taken, and 18 digits always fit a signed 64-bit number.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the text is a JSON object whose named members are all strings.
bool HasStringMembers(const std::string& text, std::initializer_list<std::string_view> names) {
    const Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return false;
    // Other members are allowed. For the name "level", {"level":"5","x":1} passes, while
    // {"level":5} fails because the number is not a string.
    return std::all_of(names.begin(), names.end(), [&](std::string_view name) {
        const auto it = value.find(std::string(name));
        return it != value.end() && it->is_string();
    });
}

// A missing header reads as an empty string, so callers that must tell the two apart ask
// has_header first. The copy is there because a string_view need not end in a null byte, which
// c_str() guarantees.
std::string Header(const httplib::Request& req, std::string_view name) {
    return req.get_header_value(std::string(name).c_str());
}

// Why the ten headers are not what the client sends; empty when they are.
std::string CheckHeaders(const httplib::Request& req) {
    // Presence and length are tested for all ten names before the loops below look at any content,
    // so the first reason found is the simplest one.
    for (std::string_view name : kGameHeaders) {
        // cpp-httplib drops a header with an empty value, so an empty session
        // id (every request before the login) arrives as none at all.
        if (name != "sessionid" && !req.has_header(std::string(name).c_str()))
            return "the header \"" + std::string(name) + "\" is missing";
        if (Header(req, name).size() > kMaxHeaderBytes)
            return "the header \"" + std::string(name) + "\" is longer than " + std::to_string(kMaxHeaderBytes) +
                   " bytes";
    }
    // These must hold text; deviceid above all, since the user id and the session check are
    // derived from it.
    for (std::string_view name : {"deviceid", "channel", "version"})
        if (Header(req, name).empty()) return "the header \"" + std::string(name) + "\" is empty";
    for (std::string_view name : {"gameid", "gametype", "plan", "launch"})
        if (!IsDigits(Header(req, name))) return "the header \"" + std::string(name) + "\" is not a whole number";
    if (!HasStringMembers(Header(req, "thirdpartyid"), {"adjust_adid", "googleads_id"}))
        return R"(the header "thirdpartyid" is not {"adjust_adid":...,"googleads_id":...})";
    if (!HasStringMembers(Header(req, "cookiejson"), {"level"})) return R"(the header "cookiejson" is not {"level":...})";
    return {};
}

// --- Small helpers -----------------------------------------------------------

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned char because a signed byte of 0x80 or more would shift to a negative index.
    // The byte 0xAB becomes "ab".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The inverse of Hex, which also takes capital digits. An odd length or a character that is no hex
// digit gives nullopt; an empty text gives an empty string.
std::optional<std::string> Unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Both characters must be used up: "4g" parses as 4 without an error but stops after one
        // character, so it is refused.
        if (ec != std::errc() || end != text.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::optional<Json> ReadJsonObject(const fs::path& file, std::string& why) {
    const std::optional<std::string> text = ReadWhole(file);
    if (!text) {
        why = "cannot be read";
        return std::nullopt;
    }
    Json value = Json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        why = "is not a JSON object";
        return std::nullopt;
    }
    return value;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r fills a local struct; gmtime would share one buffer between the threads that log at
    // the same time.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Cuts by bytes and keeps the full length visible: a value of 2000 bytes becomes its first 1024
// followed by "...(2000 bytes)". The cut may fall inside a UTF-8 character, which Log allows for
// when it dumps the line.
std::string Clip(const std::string& value) {
    if (value.size() <= kLoggedValueBytes) return value;
    return value.substr(0, kLoggedValueBytes) + "...(" + std::to_string(value.size()) + " bytes)";
}

void Reply(httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); }

// A null data leaves the "data" member out altogether, so a plain acknowledgement is just
// {"code":0,"reason":""}.
void Answer(httplib::Response& res, Json data = nullptr) {
    Json body{{"code", 0}, {"reason", ""}};
    if (!data.is_null()) body["data"] = std::move(data);
    Reply(res, body);
}

// The status is sent twice, as the HTTP status and as "code" in the body. The body also keeps the
// error handler in Install from replacing the reason.
void Refuse(httplib::Response& res, int status, const std::string& reason) {
    res.status = status;
    Reply(res, Json{{"code", status}, {"reason", reason}});
}

// httplib matches route patterns as regular expressions. Unescaped, the dot in "/a/b.ab" would
// also match "/a/bxab".
std::string RegexEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::string_view(R"(\^$.|?*+()[]{}-)").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// The path of an http(s) address ("/a/b.ab" of "https://host/a/b.ab?x").
std::string AddressPath(std::string_view address) {
    // In the example above "://" is at 5, so the search for the path starts at 8 and finds the
    // slash at 12, after the host. An address without a scheme or a path gives an empty string.
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    const size_t slash = address.find('/', scheme + 3);
    if (slash == std::string_view::npos) return {};
    std::string_view path = address.substr(slash);
    // find gives npos when there is no query or fragment, and substr then keeps the whole path.
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    return std::string(path);
}

// A path made only of plain names, so it cannot leave the folder it is joined to.
std::optional<fs::path> PlainRelativePath(std::string_view text) {
    fs::path out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        // An empty part covers an empty text, a leading or trailing slash and "a//b". The dot
        // names must be refused by hand, since the character test below lets dots through.
        if (part.empty() || part == "." || part == ".." || part.size() > 128) return std::nullopt;
        const bool plain = std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '.' || c == '-';
        });
        if (!plain) return std::nullopt;
        out /= std::string(part);
        start = end + 1;
    }
    return out;
}

}  // namespace

// --- State -------------------------------------------------------------------

struct GameServer::State {
    GameServerOptions options;
    // Set last in the constructor, once the folder and the key are there. A missing bundle table
    // does not keep it false.
    bool ready = false;
    std::string key;  // 16 bytes
    // Filled by the constructor and not changed afterwards, so handlers read it without a lock.
    std::vector<BundleRoute> bundles;
    // Atomic because the destructor sets it while worker threads may be reading it in Pace.
    std::atomic<bool> stopping{false};

    // Held by Log from the size test to the append, so two threads cannot both rotate the file or
    // write in between.
    std::mutex logLock;
    std::mutex observerLock;
    Observer observer;

    bool LoadKey();
    void ReadBundles();

    // Nothing is remembered about the session, so it stays valid over a restart as long as
    // server.key is the same. An empty result tells HandlePost that sealing failed.
    std::string NewSession(int userId) const {
        return Hex(Engine::Crypto::GcmSeal(key, std::to_string(userId), kSessionAad));
    }
    // Opens the sealed text and compares the user id in it with the one worked out from the device
    // id of this request. A session given to a device with another user id is therefore refused,
    // although it opens correctly.
    bool SessionBelongs(const std::string& session, const std::string& deviceId) const {
        if (session.size() > kMaxSessionChars) return false;
        const std::optional<std::string> sealed = Unhex(session);
        std::string userId;
        if (!sealed || !Engine::Crypto::GcmOpen(key, *sealed, userId, kSessionAad)) return false;
        return userId == std::to_string(UserIdFor(deviceId));
    }
    // What the log says of a request's session id, which it never writes.
    std::string SessionState(const httplib::Request& req) const {
        const std::string session = Header(req, "sessionid");
        if (session.empty()) return "none";
        return SessionBelongs(session, Header(req, "deviceid")) ? "known" : "unknown";
    }
    // An empty session passes, since requests before the login have none. A route that needs a
    // login must test for that itself, as the order route does.
    std::string CheckSession(const httplib::Request& req) const {
        const std::string session = Header(req, "sessionid");
        if (session.empty() || SessionBelongs(session, Header(req, "deviceid"))) return {};
        return "the session id is not one this server gave to this device";
    }

    // Waits as long as `bytes` take at the bundle rate; false once stopping.
    bool Pace(size_t bytes) const {
        if (options.bundleBytesPerSecond <= 0) return !stopping;
        // Widened to 64 bits before multiplying. A chunk of 16384 bytes at 100000 bytes per second
        // takes 163840 microseconds: eight steps of 20000 and one of 3840.
        auto left = std::chrono::microseconds(static_cast<int64_t>(bytes) * 1000000 / options.bundleBytesPerSecond);
        while (left.count() > 0) {
            if (stopping) return false;
            // Sleeping in steps of at most 20 ms lets a waiting download notice soon that the
            // server is stopping.
            const auto step = std::min(left, std::chrono::microseconds(20000));
            std::this_thread::sleep_for(step);
            left -= step;
        }
        return !stopping;
    }

    void HandlePost(const PostRoute& route, const httplib::Request& req, httplib::Response& res) const;
    void HandleConfig(std::string_view name, const httplib::Request& req, httplib::Response& res) const;
    void HandleStatic(const httplib::Request& req, httplib::Response& res) const;
    void HandleBundle(const BundleRoute& bundle, httplib::Response& res,
                      const std::shared_ptr<const State>& self) const;
    void Log(const httplib::Request& req, const httplib::Response& res);
};

// Reuses the key on disk if it has the right size, otherwise makes a new one. False means no
// session can be given out, and the constructor then leaves the server not ready.
bool GameServer::State::LoadKey() {
    const fs::path file = options.folder / kKeyName;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (std::optional<std::string> text = ReadWhole(file); text && text->size() == Engine::Crypto::kGcmKeySize) {
            key = *text;
            return true;
        }
        // Kept, not overwritten: whoever broke it may want to look.
        fs::rename(file, fs::path(file) += ".corrupt", ec);
        Note("the session key " + file.string() +
             " is not a 16-byte key; kept as server.key.corrupt and a new one made (earlier sessions end)");
    }
    std::string fresh(Engine::Crypto::kGcmKeySize, '\0');
    if (!Engine::Crypto::RandomBytes(fresh.data(), fresh.size())) {
        Note("no random bytes for a session key; the server cannot give out sessions");
        return false;
    }
    // Written in full to a temporary file, flushed with fsync and then renamed, so a crash midway
    // does not leave half a key under the real name. Mode 0600 keeps a newly made file to its
    // owner.
    const fs::path temp = fs::path(file) += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written) {
        Note("cannot write the session key " + temp.string());
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        Note("cannot put the session key in place at " + file.string() + ": " + ec.message());
        return false;
    }
    // Taken over only after the rename worked, so the key in memory is also the one the next start
    // will load.
    key = std::move(fresh);
    return true;
}

// Builds the table of bundle paths from the "abUrl" of each vehicle. A bad row is skipped and an
// unreadable table leaves the list empty; neither stops the server.
void GameServer::State::ReadBundles() {
    const fs::path table = options.builtinFolder / "config" / "TruckRegion.json";
    std::string why;
    const std::optional<Json> region = ReadJsonObject(table, why);
    if (!region) {
        Note("the vehicle region table " + table.string() + " " + why + "; no bundles are served");
        return;
    }
    const auto data = region->find("data");
    if (data == region->end() || !data->is_object()) {
        Note("the vehicle region table " + table.string() + " has no \"data\" object; no bundles are served");
        return;
    }
    for (const auto& [id, row] : data->items()) {
        // contains has to come first: on a const object, operator[] with an absent key is
        // undefined behaviour.
        if (!row.is_object() || !row.contains("abUrl") || !row["abUrl"].is_string()) continue;
        const std::string address = row["abUrl"].get<std::string>();
        if (address.empty()) continue;
        int truckId = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), truckId);
        // The member name must be a positive number to its last character, since it becomes the
        // vehicle id: "12" leads to truck_12.ab, while "12a" and "0" are skipped.
        if (ec != std::errc() || end != id.data() + id.size() || truckId <= 0) continue;
        const std::string path = AddressPath(address);
        if (path.empty()) {
            Note("vehicle " + id + "'s bundle address \"" + address + "\" has no path; not served");
            continue;
        }
        // Compares with the bundles already accepted, so a path whose first vehicle has no built
        // file is still free for a later one.
        const bool taken =
            std::any_of(bundles.begin(), bundles.end(), [&](const BundleRoute& b) { return b.path == path; });
        if (taken) {
            Note("vehicle " + id + "'s bundle path " + path + " is another vehicle's too; served once");
            continue;
        }
        const fs::path file = options.bundleFolder / "truckasset" / ("truck_" + id + ".ab");
        std::error_code missing;
        if (!fs::is_regular_file(file, missing)) {
            Note("vehicle " + id + "'s bundle " + file.string() + " is not built; " + path + " answers 404");
            continue;
        }
        bundles.push_back({truckId, path, file});
    }
}

// The checks run from cheap to specific: headers, body type, form, fields, then the session. The
// first failure is the answer, with 400 for a malformed request and 401 for a session that does
// not fit.
void GameServer::State::HandlePost(const PostRoute& route, const httplib::Request& req, httplib::Response& res) const {
    if (std::string why = CheckHeaders(req); !why.empty()) return Refuse(res, 400, why);
    // Only the start is compared because the header may go on with a charset.
    if (!Header(req, "Content-Type").starts_with("application/x-www-form-urlencoded"))
        return Refuse(res, 400, "the body is not a URL-encoded form");
    std::string why;
    const std::optional<Fields> fields = ParseForm(req.body, why);
    if (!fields) return Refuse(res, 400, why);
    if (std::string wrong = CheckFields(route, *fields); !wrong.empty()) return Refuse(res, 400, wrong);

    // A login starts a session; whatever the game still held from before is not looked at.
    if (route.path == "/account/login") {
        // The id depends on the device alone, so logging in again gives the same user with a new
        // session.
        const int userId = UserIdFor(Header(req, "deviceid"));
        const std::string session = NewSession(userId);
        if (session.empty()) return Refuse(res, 500, "no session could be made");
        return Answer(res, Json{{"userid", userId}, {"sessionid", session}});
    }
    if (std::string wrong = CheckSession(req); !wrong.empty()) return Refuse(res, 401, wrong);
    if (route.path == "/pay/google/order") {
        // CheckSession lets an empty session through, so the order route turns it away here.
        if (Header(req, "sessionid").empty()) return Refuse(res, 401, "an order needs the session of a login");
        // Eight random bytes become sixteen hex digits after "local-", so order ids need no stored
        // counter.
        std::string nonce(8, '\0');
        if (!Engine::Crypto::RandomBytes(nonce.data(), nonce.size())) return Refuse(res, 500, "no order id could be made");
        return Answer(res, Json{{"code", 0},
                                {"orderid", "local-" + Hex(nonce)},
                                {"reason", ""},
                                {"transactionid", ""},
                                {"productid", FieldValue(*fields, "productid")}});
    }
    // The remaining routes are reports: their fields were checked above, nothing is stored here,
    // and the request log keeps what was sent.
    Answer(res);
}

void GameServer::State::HandleConfig(std::string_view name, const httplib::Request& req, httplib::Response& res) const {
    if (std::string why = CheckHeaders(req); !why.empty()) return Refuse(res, 400, why);
    if (std::string wrong = CheckSession(req); !wrong.empty()) return Refuse(res, 401, wrong);
    const fs::path own = options.contentFolder / (std::string(name) + ".json");
    std::error_code ec;
    // With no content folder the path would be relative to the working directory, hence the first
    // test. The file is read on each request, so an edit shows without a restart.
    if (!options.contentFolder.empty() && fs::exists(own, ec)) {
        std::string why;
        // A broken file is reported and then passed over, so a slip while editing still leaves the
        // client with an answer.
        if (std::optional<Json> data = ReadJsonObject(own, why)) return Answer(res, std::move(*data));
        Note(own.string() + " " + why + "; serving the default instead");
    }
    // The defaults change nothing in the game: no update prompt, and the
    // versions the game already holds.
    if (name != "appcfg") return Answer(res, Json{{"update", 0}});
    const fs::path builtin = options.builtinFolder / "config" / "configVersion.json";
    std::string why;
    std::optional<Json> data = ReadJsonObject(builtin, why);
    if (!data) {
        Note("the built-in version map " + builtin.string() + " " + why);
        return Refuse(res, 500, "no version map to serve");
    }
    Answer(res, std::move(*data));
}

void GameServer::State::HandleStatic(const httplib::Request& req, httplib::Response& res) const {
    const std::optional<fs::path> relative =
        PlainRelativePath(std::string_view(req.path).substr(std::string_view("/static/").size()));
    if (!relative) return Refuse(res, 400, "not a plain file path");
    const fs::path file = options.contentFolder / "static" / *relative;
    std::error_code ec;
    if (options.contentFolder.empty() || !fs::is_regular_file(file, ec)) return Refuse(res, 404, "no such file");
    const std::optional<std::string> bytes = ReadWhole(file);
    if (!bytes) return Refuse(res, 500, "the file cannot be read");
    res.set_content(*bytes, file.extension() == ".json" ? "application/json" : "application/octet-stream");
}

void GameServer::State::HandleBundle(const BundleRoute& bundle, httplib::Response& res,
                                     const std::shared_ptr<const State>& self) const {
    // Read anew for each request, so a rebuilt bundle is served at once, and one deleted since the
    // start answers 404.
    std::optional<std::string> read = ReadWhole(bundle.file);
    if (!read) return Refuse(res, 404, "the bundle is not there");
    if (options.bundleBytesPerSecond <= 0) return res.set_content(std::move(*read), "application/octet-stream");
    // httplib calls the provider after this handler has returned. The lambda therefore shares
    // ownership of the bytes and of the State, where a reference to either could dangle.
    auto bytes = std::make_shared<const std::string>(std::move(*read));
    res.set_content_provider(bytes->size(), "application/octet-stream",
                             [bytes, self](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Called again with the next offset until all is sent: 40000
                                 // bytes go out as 16384, 16384 and 7232. Returning false breaks
                                 // off the transfer.
                                 const size_t n = std::min(length, kBundleChunkBytes);
                                 if (!self->Pace(n)) return false;
                                 return sink.write(bytes->data() + offset, n);
                             });
}

// Writes one JSON object per line. The request is parsed again here because the handlers pass
// nothing on, which also covers requests that were refused or matched no route.
void GameServer::State::Log(const httplib::Request& req, const httplib::Response& res) {
    Json line;
    line["time"] = UtcNow();
    line["method"] = req.method;
    line["path"] = Clip(req.path);
    line["status"] = res.status;
    // The size limit avoids parsing a large config or static file just to look for a code. Of the
    // answer, only code and reason are copied, so a new session id in a login's data stays out of
    // the log.
    if (res.get_header_value("Content-Type").starts_with("application/json") && res.body.size() < 64 * 1024) {
        const Json body = Json::parse(res.body, nullptr, false);
        if (body.is_object() && body.contains("code")) {
            line["code"] = body["code"];
            if (body.contains("reason") && body["reason"].is_string() && !body["reason"].get<std::string>().empty())
                line["reason"] = body["reason"];
        }
    }
    line["session"] = SessionState(req);
    Json headers = Json::object();
    for (std::string_view name : kGameHeaders) {
        if (name == "sessionid" || !req.has_header(std::string(name).c_str())) continue;
        headers[std::string(name)] = Clip(Header(req, name));
    }
    if (!headers.empty()) line["headers"] = std::move(headers);
    if (req.method == "POST") {
        std::string why;
        // A form that does not parse is left out, but its size is still logged below.
        if (std::optional<Fields> fields = ParseForm(req.body, why)) {
            Json form = Json::object();
            for (const auto& [name, value] : *fields) form[Clip(name)] = Clip(value);
            line["form"] = std::move(form);
        }
        line["bodyBytes"] = req.body.size();
    }

    const fs::path file = options.folder / kLogName;
    // The default dump throws on invalid UTF-8, which a client can send and Clip can cause;
    // replace puts a substitute character there instead.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::lock_guard guard(logLock);
    std::error_code ec;
    // A log that does not exist yet sets ec and skips the rotation. The rename replaces an earlier
    // requests.log.1, so one old log is kept.
    if (const uintmax_t size = fs::file_size(file, ec); !ec && size >= kLogRotateBytes)
        fs::rename(file, fs::path(file) += ".1", ec);
    // Opened for each line, so after a rotation the text goes to a new file and not to the renamed
    // one.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    if (!out) Note("cannot append to the request log " + file.string());
}

// --- GameServer --------------------------------------------------------------

GameServer::GameServer(GameServerOptions options) : mState(std::make_shared<State>()) {
    mState->options = std::move(options);
    std::error_code ec;
    fs::create_directories(mState->options.folder, ec);
    if (ec || !fs::is_directory(mState->options.folder)) {
        Note("cannot make the server folder " + mState->options.folder.string() + ": " + ec.message());
        return;
    }
    if (!mState->LoadKey()) return;
    mState->ReadBundles();
    mState->ready = true;
}

// Ends paced downloads early. The State itself stays until the last handler or download holding it
// is gone.
GameServer::~GameServer() { mState->stopping = true; }

bool GameServer::Ready() const { return mState->ready; }

const std::vector<BundleRoute>& GameServer::Bundles() const { return mState->bundles; }

std::filesystem::path GameServer::LogFile() const { return mState->options.folder / kLogName; }

// An empty observer switches the calls off. A request already under way may still call the
// previous one after this returns, because handlers work on a copy.
void GameServer::SetObserver(Observer observer) {
    std::lock_guard guard(mState->observerLock);
    mState->observer = std::move(observer);
}

// Takes the first four digest bytes as a big-endian number and drops the top bit to stay positive
// as an int. Bytes 80 00 01 02 give 0x00000102, that is 258; 80 00 00 00 gives 0, which becomes 1
// so that no user has id 0. Different devices can share an id.
int GameServer::UserIdFor(const std::string& deviceId) {
    const std::array<uint8_t, 16> digest = Engine::Crypto::Md5(deviceId);
    const uint32_t bits =
        (uint32_t(digest[0]) << 24 | uint32_t(digest[1]) << 16 | uint32_t(digest[2]) << 8 | digest[3]) & 0x7fffffffu;
    return bits == 0 ? 1 : static_cast<int>(bits);
}

void GameServer::Install(httplib::Server& server) {
    // Each handler copies this pointer and not "this", so the httplib server may go on after the
    // GameServer is destroyed.
    std::shared_ptr<State> state = mState;
    server.set_payload_max_length(state->options.maxBodyBytes);
    for (const PostRoute& route : PostRoutes()) {
        // The paths go in unescaped, which works because they hold no regular expression
        // characters; a new path with a dot would need RegexEscaped.
        server.Post(std::string(route.path), [state, &route](const httplib::Request& req, httplib::Response& res) {
            if (!state->ready) return Refuse(res, 503, "the server is not set up; see its log");
            state->HandlePost(route, req, res);
        });
    }
    // The captured name views a string literal, so it stays valid for as long as the handler does.
    for (std::string_view name : {"appcfg", "clientconfig"}) {
        server.Get("/" + std::string(name), [state, name](const httplib::Request& req, httplib::Response& res) {
            state->HandleConfig(name, req, res);
        });
    }
    server.Get(R"(/static/.*)", [state](const httplib::Request& req, httplib::Response& res) {
        state->HandleStatic(req, res);
    });
    // Registers the bundles the constructor found. A bundle built later has no route until a new
    // GameServer is made and installed.
    for (const BundleRoute& bundle : state->bundles) {
        server.Get(RegexEscaped(bundle.path), [state, bundle](const httplib::Request&, httplib::Response& res) {
            state->HandleBundle(bundle, res, state);
        });
    }
    server.set_error_handler([state](const httplib::Request& req, httplib::Response& res) {
        // httplib comes here for each error status, including those set by Refuse. A body that is
        // already there holds the exact reason and must stay.
        if (!res.body.empty()) return;
        switch (res.status) {
            case 404: return Refuse(res, 404, "no such path");
            case 413: {
                // Names the limit that was really hit: with maxBodyBytes at 65536, a form is told
                // 8192 and another body 65536.
                size_t limit = state->options.maxBodyBytes;
                if (Header(req, "Content-Type").starts_with("application/x-www-form-urlencoded"))
                    limit = std::min(limit, kHttplibFormLimit);
                return Refuse(res, 413, "the body is larger than " + std::to_string(limit) + " bytes");
            }
            default: return Refuse(res, res.status, "the request does not read");
        }
    });
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        // Stays as it is when something other than a std::exception was thrown. The detail goes to
        // stderr, while the client gets a general reason.
        std::string what = "unknown error";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Note("a request to " + req.path + " failed: " + what);
        Refuse(res, 500, "the server failed on this request");
    });
    // After the handler and before the answer goes out, so whoever got an
    // answer finds its request in the log.
    server.set_post_routing_handler([state](const httplib::Request& req, httplib::Response& res) {
        state->Log(req, res);
        // Copied under the lock and called outside it, so an observer may call SetObserver without
        // a deadlock and a slow one does not hold up other requests. It can run on several threads
        // at once.
        Observer observer;
        {
            std::lock_guard guard(state->observerLock);
            observer = state->observer;
        }
        if (observer) observer(req, res);
    });
}

}  // namespace Tavol::LocalServer
