// The HTTP client against real servers on loopback: what goes on the wire,
// replies and failures, and downloads that must never leave a half file behind.
#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_http.h"

namespace {

namespace fs = std::filesystem;
using Engine::HttpClient;
using Engine::HttpError;
using Engine::HttpMethod;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Tavol::Testing::Harness;
using Tavol::Testing::LoopbackHttpServer;
using Tavol::Testing::PumpUntil;

// Reads in binary so the result can be compared byte for byte with the payload. A file that can't
// be opened gives an empty string, so callers that need to know whether a file is there use
// fs::exists instead.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Accepts one connection and keeps the request exactly as it came over the
// wire, so the order of the header lines can be checked (parsing servers sort
// them away), then answers 200 "ok".
class RawCaptureServer {
public:
    // Port 0 lets the kernel pick a free port, and getsockname reads back which one it was. The
    // socket already listens before the thread starts, so a client may connect before Serve has
    // reached accept: the connection waits in the backlog.
    RawCaptureServer() {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListen, 4);
        socklen_t length = sizeof address;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    // The join comes before the listening socket is closed, because Serve may still be polling or
    // accepting on it. The polls in Serve give up after 5 seconds without activity, so a test that
    // never connects is held up here for about that long and no longer.
    ~RawCaptureServer() {
        mThread.join();
        ::close(mListen);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    // The request as received; complete once the reply has come back.
    const std::string& Request() const { return mRequest; }

private:
    // Runs on mThread and serves a single connection, so a test makes a new server for each
    // request. If nobody connects in time, mRequest stays empty and the checks on the wire text
    // fail.
    void Serve() {
        pollfd waiting{mListen, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) return;
        const int connection = ::accept(mListen, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        // npos stands for "length not known yet" and is larger than any request, so the loop keeps
        // reading until the blank line after the headers has been found.
        size_t wanted = std::string::npos;
        while (mRequest.size() < wanted) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0) break;
            const ssize_t got = ::read(connection, buffer, sizeof buffer);
            if (got <= 0) break;
            mRequest.append(buffer, static_cast<size_t>(got));
            const size_t headerEnd = mRequest.find("\r\n\r\n");
            // Works out the full size once, however many reads the request is split over. Without
            // a Content-Length the body counts as 0 bytes. The form post below has a body of 38
            // bytes, so wanted becomes headerEnd + 4 + 38.
            if (headerEnd != std::string::npos && wanted == std::string::npos) {
                size_t body = 0;
                const size_t at = mRequest.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", and stoul stops at the carriage return
                // after the digits. The test against headerEnd keeps the same words inside a body
                // from being taken for the header.
                if (at != std::string::npos && at < headerEnd) body = std::stoul(mRequest.substr(at + 16));
                wanted = headerEnd + 4 + body;
            }
        }
        // The reply goes out only after the whole request has been read, so a test that has its
        // reply can read Request() while the thread no longer changes it.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!::write(connection, reply.data(), reply.size());
        ::close(connection);
    }

    int mListen = -1;
    int mPort = 0;
    std::thread mThread;
    std::string mRequest;
};

// Shared by all tests here: the client delivers replies and progress from the harness's frames, so
// nothing arrives unless a test pumps or steps them.
class HttpTest : public ::testing::Test {
protected:
    // Sends and pumps frames until the reply arrives.
    std::optional<HttpResponse> Fetch(HttpRequest request, HttpClient::ProgressCallback progress = {}) {
        // Stays empty if no reply comes in time. Callers therefore check it with ASSERT_TRUE
        // before they look inside. The check in here is an EXPECT because gtest's ASSERT macros
        // can't be used in a function that returns a value.
        std::optional<HttpResponse> reply;
        client.Send(std::move(request), [&](const HttpResponse& r) { reply = r; }, std::move(progress));
        EXPECT_TRUE(PumpUntil(harness, client, [&] { return reply.has_value(); })) << "no reply in time";
        return reply;
    }

    Harness harness;
    HttpClient client;  // after the harness: it unhooks from the frame loop first
    // Built from harness, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    fs::path dir = harness.DataDir() / "downloads";
};

TEST_F(HttpTest, RequestGoesOutWithHeadersInOrderAndFormEncoded) {
    struct Case {
        const char* name;
        HttpMethod method;
        Engine::HttpFields form;
        const char* requestLine;
        const char* body;
    };
    // The post row covers the characters that form encoding must change: a blank becomes "+", "&"
    // becomes %26, "=" becomes %3D, and the two UTF-8 bytes C3 A9 become %C3%A9. Unescaped,
    // "b&c=d" would read as a further field.
    const Case cases[] = {
        {"get", HttpMethod::Get, {}, "GET /path?q=1 HTTP/1.1\r\n", ""},
        {"post", HttpMethod::Post, {{"userid", "7"}, {"name", "a b&c=d"}, {"emoji", "\xC3\xA9"}},
         "POST /path?q=1 HTTP/1.1\r\n", "userid=7&name=a+b%26c%3Dd&emoji=%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawCaptureServer server;
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url("/path?q=1");
        // The names are deliberately not in alphabetical order, so a client that sorted them would
        // put alpha first and fail. The header with an empty value must still be sent, and the
        // JSON value must arrive with its quotes untouched.
        request.headers = {{"zeta", "1"}, {"deviceid", "abc"}, {"alpha", ""}, {"cookiejson", "{\"level\":\"3\"}"}};
        request.form = c.form;
        std::optional<HttpResponse> reply = Fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->Ok()) << reply->errorText;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, "ok");

        const std::string& wire = server.Request();
        // rfind with position 0 can match only at the very start, so this checks that the request
        // begins with the expected line.
        EXPECT_EQ(wire.rfind(c.requestLine, 0), 0u) << wire;
        const size_t zeta = wire.find("\r\nzeta: 1\r\n");
        const size_t device = wire.find("\r\ndeviceid: abc\r\n");
        // Only the name and colon are matched, which leaves open whether a blank follows the colon
        // of an empty header.
        const size_t alpha = wire.find("\r\nalpha:");
        const size_t cookie = wire.find("\r\ncookiejson: {\"level\":\"3\"}\r\n");
        // All four must be found before their positions are compared: npos is the largest size_t,
        // so a missing cookiejson would otherwise pass as "after alpha".
        ASSERT_NE(zeta, std::string::npos) << wire;
        ASSERT_NE(device, std::string::npos) << wire;
        ASSERT_NE(alpha, std::string::npos) << wire;
        ASSERT_NE(cookie, std::string::npos) << wire;
        EXPECT_LT(zeta, device);
        EXPECT_LT(device, alpha);
        EXPECT_LT(alpha, cookie);
        // Compares everything after the blank line, so a GET that carried any body at all would
        // fail against the empty string.
        EXPECT_EQ(wire.substr(wire.find("\r\n\r\n") + 4), c.body);
        if (c.method == HttpMethod::Post) {
            EXPECT_NE(wire.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
            EXPECT_EQ(wire.find("Expect:"), std::string::npos) << "a POST must not wait for 100-continue";
        }
    }
}

TEST_F(HttpTest, PutSendsItsRawBodyAndMultipartPostSendsItsSections) {
    {
        SCOPED_TRACE("put with an empty content type");
        RawCaptureServer server;
        HttpRequest request;
        request.method = HttpMethod::Put;
        request.url = server.Url("/up");
        // The length is given because the text holds a zero byte: built from the literal alone,
        // the string would end after "a". The 0xFF byte is not valid UTF-8, so the body has to
        // travel as plain bytes.
        request.body = std::string("a\0b\xff", 4);
        std::optional<HttpResponse> reply = Fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->Ok()) << reply->errorText;
        const std::string& wire = server.Request();
        EXPECT_EQ(wire.rfind("PUT /up HTTP/1.1\r\n", 0), 0u) << wire;
        // With contentType left unset, the header is still sent, but with nothing after the colon.
        // The next check makes sure that no form type is put in its place.
        EXPECT_NE(wire.find("\r\nContent-Type:\r\n"), std::string::npos) << wire;
        EXPECT_EQ(wire.find("x-www-form-urlencoded"), std::string::npos) << wire;
        EXPECT_EQ(wire.substr(wire.find("\r\n\r\n") + 4), std::string("a\0b\xff", 4));
    }
    {
        SCOPED_TRACE("multipart post");
        RawCaptureServer server;
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server.Url("/form");
        // Set only to show that it has no effect once multipart sections are given; the last check
        // of this block looks for it on the wire.
        request.form = {{"ignored", "1"}};
        request.multipart = {{"data", "level=3&name=a+b", "application/x-www-form-urlencoded", ""},
                             {"file", "PNGBYTES", "image/png", "shot.png"}};
        std::optional<HttpResponse> reply = Fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->Ok()) << reply->errorText;
        const std::string& wire = server.Request();
        EXPECT_EQ(wire.rfind("POST /form HTTP/1.1\r\n", 0), 0u) << wire;
        EXPECT_NE(wire.find("Content-Type: multipart/form-data; boundary="), std::string::npos) << wire;
        // The line break straight after name="data" is part of the match, so a section with an
        // empty file name must not get a filename attribute. The file section below must have one.
        // Both matches also cover the blank line before the value and the line break after it.
        const size_t data = wire.find("Content-Disposition: form-data; name=\"data\"\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\n\r\nlevel=3&name=a+b\r\n");
        const size_t file = wire.find("Content-Disposition: form-data; name=\"file\"; filename=\"shot.png\"\r\n"
                                      "Content-Type: image/png\r\n\r\nPNGBYTES\r\n");
        ASSERT_NE(data, std::string::npos) << wire;
        ASSERT_NE(file, std::string::npos) << wire;
        EXPECT_LT(data, file);
        EXPECT_EQ(wire.find("ignored=1"), std::string::npos) << "the sections replace the form";
    }
}

TEST_F(HttpTest, FailuresComeBackAsErrorsNeverAsSuccess) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Listening());
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    // Nothing in this test releases the server, so the reply is held back and the client's own
    // limit of 0.5 seconds has to end the request.
    server.Server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    // A port that was free a moment ago: nobody listens there.
    int closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }

    struct Case {
        const char* name;
        std::string url;
        double timeout;
        HttpError error;
        long status;
        // Part of the expected error text. An empty string is found in any text, so rows with ""
        // make no demand on the wording, which may depend on the system.
        const char* textPart;
    };
    // The 404 row is the only one in which a server answered, so it alone keeps a status and a
    // body. The others must report status 0, which tells "no answer" apart from an answer with an
    // error code.
    const Case cases[] = {
        {"http error keeps status and body", server.Url("/missing"), 0.0, HttpError::Http, 404, "404"},
        {"time-out", server.Url("/slow"), 0.5, HttpError::Network, 0, "timed out"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 0.0, HttpError::Network, 0, ""},
        {"other schemes are not fetched", "file:///etc/hostname", 0.0, HttpError::Network, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = c.timeout;
        std::optional<HttpResponse> reply = Fetch(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->error, c.error) << reply->errorText;
        EXPECT_EQ(reply->status, c.status);
        EXPECT_NE(reply->errorText.find(c.textPart), std::string::npos) << reply->errorText;
        if (c.error == HttpError::Http) EXPECT_EQ(reply->body, "no such thing");
        // A request that failed below HTTP must not hand over a body, so a caller can't mistake
        // leftovers for a reply.
        if (c.error != HttpError::Http) EXPECT_EQ(reply->body, "");
    }
}

TEST_F(HttpTest, BadRequestsAreRefusedBeforeSendingAndAnsweredOnALaterFrame) {
    // Atomic because the handler runs on a server thread while the test reads the count on its
    // own.
    std::atomic<int> hits{0};
    LoopbackHttpServer server;
    server.Server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    struct Case {
        const char* name;
        HttpRequest request;
    };
    std::vector<Case> cases;
    cases.push_back({"empty url", HttpRequest{}});
    HttpRequest injected;
    injected.url = server.Url("/x");
    // Written out as it stands, this value would end its line and add a second header, X-Admin, to
    // the request. The content type and section name cases below try the same through other
    // fields.
    injected.headers = {{"sessionid", "s\r\nX-Admin: 1"}};
    cases.push_back({"line break in a header value", injected});
    HttpRequest badName;
    badName.url = server.Url("/x");
    badName.headers = {{"bad name", "1"}};
    cases.push_back({"blank in a header name", badName});
    HttpRequest badType;
    badType.method = HttpMethod::Put;
    badType.url = server.Url("/x");
    badType.contentType = "text/plain\r\nX-Admin: 1";
    cases.push_back({"line break in a content type", badType});
    HttpRequest badSection;
    badSection.method = HttpMethod::Post;
    badSection.url = server.Url("/x");
    badSection.multipart = {{"data\r\nX-Admin: 1", "v", "", ""}};
    cases.push_back({"line break in a form section name", badSection});

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts calls rather than noting that one came, so a reply delivered twice would fail as
        // well. It must be 0 right after Send and 1 after a single frame.
        int calls = 0;
        HttpResponse reply;
        client.Send(c.request, [&](const HttpResponse& r) {
            ++calls;
            reply = r;
        });
        EXPECT_EQ(calls, 0) << "the reply never comes inside Send";
        harness.StepFrame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reply.error, HttpError::Refused);
    }
    // Checked after all the cases: the URLs that point at /x are valid and the server is up, so a
    // hit would mean that a refused request had gone out anyway.
    EXPECT_EQ(hits.load(), 0);
}

// --- Downloads -------------------------------------------------------------------

class HttpDownloadTest : public HttpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        payload.resize(256 * 1024);
        // 31 is odd, so each run of 256 bytes holds every byte value once, starting 7, 38, 69.
        // Zero bytes and line breaks are among them, so handling the data as text would show up
        // when the file is compared.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 31 + 7) & 0xFF);
        // The whole payload, a chunk at a time.
        server.Server().Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again and again with the offset reached and the length
            // still to send, until the announced size is met. At 16 KiB a call, the 256 KiB
            // payload takes 16 calls.
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         sink.write(payload.data() + offset, std::min<size_t>(length, 16 * 1024));
                                         return true;
                                     });
        });
        // Half, then the rest once the test releases the server.
        server.Server().Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The first call has offset 0 and sends 131072 bytes at
                                         // once. The second arrives with offset 131072, blocks
                                         // until the test calls Release, then sends the rest.
                                         if (offset > 0) server.WaitForRelease();
                                         sink.write(payload.data() + offset, offset == 0 ? payload.size() / 2 : length);
                                         return true;
                                     });
        });
        // Promises the whole payload, sends half, then drops the connection.
        server.Server().Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Returning false makes httplib give up the reply, so the
                                         // client sees the connection end after half of the
                                         // announced length.
                                         if (offset > 0) return false;
                                         sink.write(payload.data(), payload.size() / 2);
                                         return true;
                                     });
        });
        // Sends half, then goes quiet with the connection open.
        server.Server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(payload.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             // Blocks with the connection open, so the client gets
                                             // neither data nor an end and has to notice the
                                             // silence by itself. The false afterwards ends the
                                             // reply without the second half.
                                             server.WaitForRelease();
                                             return false;
                                         }
                                         sink.write(payload.data(), payload.size() / 2);
                                         return true;
                                     });
        });
        server.Server().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            // A download answered with an error still has a body. The failure test checks that
            // this text does not end up in the target file.
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
    }

    HttpRequest Download(const std::string& path, const fs::path& target) {
        HttpRequest request;
        request.url = server.Url(path);
        request.downloadFile = target;
        return request;
    }

    std::string payload;  // before the server: its threads read it until they stop
    LoopbackHttpServer server;
};

TEST_F(HttpDownloadTest, CompleteDownloadReplacesTheFileAndReportsProgress) {
    const fs::path target = dir / "sub" / "bundle.ab";
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(target, "old copy"));
    std::vector<Engine::HttpProgress> seen;
    std::optional<HttpResponse> reply;
    client.Send(
        Download("/halves", target), [&](const HttpResponse& r) { reply = r; },
        [&](const Engine::HttpProgress& p) { seen.push_back(p); });

    // Half of it has arrived: progress is reported, the old file is untouched.
    ASSERT_TRUE(PumpUntil(harness, client, [&] { return !seen.empty(); }));
    // The first report may come before the whole half has arrived, so the count is checked as a
    // range, 1 to 131072. The total is already the full 262144, although the second half has not
    // been sent.
    EXPECT_GT(seen.back().received, 0);
    EXPECT_LE(seen.back().received, static_cast<int64_t>(payload.size() / 2));
    EXPECT_EQ(seen.back().total, static_cast<int64_t>(payload.size()));
    EXPECT_EQ(ReadAll(target), "old copy");
    EXPECT_FALSE(reply);

    server.Release();
    ASSERT_TRUE(PumpUntil(harness, client, [&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Ok()) << reply->errorText;
    EXPECT_EQ(reply->status, 200);
    // The data went to the file, so the body stays empty and bytesReceived tells how much came.
    EXPECT_EQ(reply->body, "");
    EXPECT_EQ(reply->bytesReceived, static_cast<int64_t>(payload.size()));
    EXPECT_EQ(ReadAll(target), payload);
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    // Strictly greater: a report that repeats the last count, without new bytes, would fail.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].received, seen[i - 1].received);
}

TEST_F(HttpDownloadTest, FailedDownloadLeavesTheOldFileAndNoPartialFile) {
    struct Case {
        const char* name;
        const char* path;
        // 30 seconds is far longer than the first two rows need, so their errors come from the
        // server's behaviour. Only the quiet server is meant to run into its limit, after half a
        // second.
        double stall;
        HttpError error;
        const char* textPart;
    };
    const Case cases[] = {
        {"http error writes nothing", "/gone", 30.0, HttpError::Http, "500"},
        {"server stops mid-file", "/cut", 30.0, HttpError::Network, ""},
        {"server goes quiet", "/stall", 0.5, HttpError::Network, "stalled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure runs with and without an earlier file, since the rule has two sides: an old
        // copy keeps its content, and where there was none, none may appear.
        for (bool hadOldCopy : {false, true}) {
            SCOPED_TRACE(hadOldCopy ? "with an old copy" : "without an old copy");
            // c.path + 1 skips the slash, so "/cut" gives "cut-new.ab" and "cut-old.ab". Separate
            // names keep one run's files from affecting the next.
            const fs::path target = dir / (std::string(c.path + 1) + (hadOldCopy ? "-old" : "-new") + ".ab");
            if (hadOldCopy) ASSERT_TRUE(Engine::Files::WriteFileAtomic(target, "old copy"));
            HttpRequest request = Download(c.path, target);
            request.stallSeconds = c.stall;
            std::optional<HttpResponse> reply = Fetch(request);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->error, c.error) << reply->errorText;
            EXPECT_NE(reply->errorText.find(c.textPart), std::string::npos) << reply->errorText;
            EXPECT_FALSE(fs::exists(target.string() + ".part"));
            if (hadOldCopy) {
                EXPECT_EQ(ReadAll(target), "old copy");
            } else {
                EXPECT_FALSE(fs::exists(target));
            }
        }
    }
}

TEST_F(HttpDownloadTest, AFileThatCannotBeWrittenIsAnError) {
    // The target's folder would have to be where a plain file is.
    ASSERT_TRUE(Engine::Files::WriteFileAtomic(dir / "blocker", "x"));
    // "blocker" is a plain file, so no folder of that name can be made for the target. The server
    // would deliver /file in full, which leaves the local file as the only cause of the error.
    std::optional<HttpResponse> reply = Fetch(Download("/file", dir / "blocker" / "bundle.ab"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, HttpError::File) << reply->errorText;
    EXPECT_FALSE(reply->errorText.empty());
}

TEST_F(HttpDownloadTest, TwoDownloadsIntoOneFileAreNotMixed) {
    const fs::path target = dir / "same.ab";
    std::optional<HttpResponse> first, second;
    // Both are sent before any frame is pumped, so the second asks for the target while the first
    // still holds it. The first wins, and the second is refused instead of waiting its turn.
    client.Send(Download("/file", target), [&](const HttpResponse& r) { first = r; });
    client.Send(Download("/file", target), [&](const HttpResponse& r) { second = r; });
    ASSERT_TRUE(PumpUntil(harness, client, [&] { return first && second; }));
    EXPECT_TRUE(first->Ok()) << first->errorText;
    EXPECT_EQ(second->error, HttpError::Refused);
    EXPECT_EQ(ReadAll(target), payload);
}

TEST_F(HttpDownloadTest, CancelEndsTheTransferAndRemovesThePartialFile) {
    const fs::path target = dir / "cancelled.ab";
    std::optional<HttpResponse> reply;
    int64_t received = 0;
    const Engine::HttpRequestId id = client.Send(
        Download("/stall", target), [&](const HttpResponse& r) { reply = r; },
        [&](const Engine::HttpProgress& p) { received = p.received; });
    // Waits for the first bytes, so that Cancel meets a transfer that is really under way. The
    // /stall path never completes, so the download can't finish before it.
    ASSERT_TRUE(PumpUntil(harness, client, [&] { return received > 0; }));
    EXPECT_TRUE(client.IsActive(id));
    // Part of the effect is immediate and part comes later: when Cancel returns, the request is no
    // longer active and the partial file is gone, but the callback runs only on the next frame.
    client.Cancel(id);
    EXPECT_FALSE(client.IsActive(id));
    EXPECT_FALSE(reply) << "the reply never comes inside Cancel";
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    harness.StepFrame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, HttpError::Cancelled);
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
