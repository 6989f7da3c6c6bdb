#pragma once
// A loopback server that keeps each request exactly as it came off the wire,
// for checks that a parsed request cannot make (the order of the headers).
// Every request gets the same 200 reply. Requests are read on the server's
// thread; Requests() hands over what has arrived so far.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ServicesTest {

class RawHttpCapture {
public:
    explicit RawHttpCapture(std::string replyBody = "{\"code\":0,\"reason\":\"\"}") : mReplyBody(std::move(replyBody)) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListen, 16) != 0 || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~RawHttpCapture() {
        mStop = true;
        if (mThread.joinable()) mThread.join();
        if (mListen >= 0) ::close(mListen);
    }
    RawHttpCapture(const RawHttpCapture&) = delete;
    RawHttpCapture& operator=(const RawHttpCapture&) = delete;

    int Port() const { return mPort; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }

private:
    void Serve() {
        while (!mStop) {
            pollfd waiting{mListen, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int connection = ::accept(mListen, nullptr, nullptr);
            if (connection < 0) continue;
            std::string request = ReadRequest(connection);
            {
                // Kept before the reply goes out: the client may look as soon as it has it.
                std::lock_guard lock(mMutex);
                mRequests.push_back(std::move(request));
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(mReplyBody.size()) + "\r\nConnection: close\r\n\r\n" + mReplyBody;
            (void)::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(connection);
        }
    }
    // The head, then as many body bytes as Content-Length says.
    std::string ReadRequest(int connection) {
        std::string data;
        char buffer[4096];
        size_t wanted = std::string::npos;
        while (!mStop) {
            pollfd ready{connection, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<size_t>(got));
            const size_t headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            if (wanted == std::string::npos) {
                size_t bodyLength = 0;
                const size_t at = Lower(data.substr(0, headEnd)).find("\r\ncontent-length:");
                if (at != std::string::npos) bodyLength = std::strtoul(data.c_str() + at + 17, nullptr, 10);
                wanted = headEnd + 4 + bodyLength;
            }
            if (data.size() >= wanted) break;
        }
        return data;
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }

    std::string mReplyBody;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::mutex mMutex;
    std::vector<std::string> mRequests;
};

}  // namespace ServicesTest
