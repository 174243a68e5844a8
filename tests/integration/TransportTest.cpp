// libcurl transport faults against a tiny loopback server that misbehaves on purpose.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "dynamo/CurlTransport.h"
#include "dynamo/HttpDynamo.h"

namespace {

// Accepts connections and answers each with `reply` (or nothing, when silent).
class RawServer {
public:
    // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname
    // reads it back. Tests can then run side by side without agreeing on a port.
    explicit RawServer(std::string reply, bool silent = false)
        : reply_(std::move(reply)), silent_(silent) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Listening starts before the constructor returns, so a client that connects at once waits
        // in the backlog and is not refused, even if the thread has not reached accept yet.
        listen(fd_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    // The flag is set first, then shutdown wakes an accept that is still blocking on Linux, and
    // Serve returns. The join has to come before the members go, since the thread uses them and
    // destroying a joinable std::thread ends the program.
    ~RawServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    // Connections are served one after another and each is closed after its reply, so a client
    // that tries again connects anew and meets the same behaviour.
    void Serve() {
        while (!stop_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request;
            char buffer[4096];
            // Read the head and the announced body.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (silent_) {
                // What arrives is thrown away while the connection stays open, so the client runs
                // into its own timeout and not into a closed socket. The loop ends when the client
                // closes its side.
                while (!stop_ && read(client, buffer, sizeof buffer) > 0) {
                }
            } else {
                std::size_t done = 0;
                // write may take only part of a long reply, such as the 64 KiB one below, so the
                // loop goes on from the first unsent byte.
                while (done < reply_.size()) {
                    const ssize_t n = write(client, reply_.data() + done, reply_.size() - done);
                    if (n <= 0) {
                        break;
                    }
                    done += static_cast<std::size_t>(n);
                }
            }
            close(client);
        }
    }

    std::string reply_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test's thread sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Two attempts with a base delay of 1 ms keep the retry path in play without slowing the failing
// tests.
dynamo::HttpDynamo Client(const std::string& url, long timeoutMs = 2000) {
    dynamo::HttpDynamoConfig config;
    config.endpoint = url;
    config.accessKeyId = "AKIDEXAMPLE";
    config.secretAccessKey = "secret-for-transport-tests";
    config.maxAttempts = 2;
    config.baseDelayMs = 1;
    config.requestTimeoutMs = timeoutMs;
    config.connectTimeoutMs = 500;
    return dynamo::HttpDynamo(config);
}

// Only dynamo::Error becomes text; another exception type would leave this function and fail the
// test. A call that succeeds gives "(no error)", which matches none of the expected texts.
std::string Failure(dynamo::HttpDynamo& client) {
    try {
        client.GetItem("T", {{"Id", dynamo::AttributeValue::String("1")}}, false);
    } catch (const dynamo::Error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Transport, ConnectionRefusedIsAnError) {
    int port = 0;
    {
        // The probe only finds a port number. Its destructor closes the listener at the end of the
        // block, so the connection below is refused.
        RawServer probe("");
        port = std::stoi(probe.url().substr(17));
    }
    auto client = Client("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_NE(Failure(client).find("NetworkError"), std::string::npos);
}

TEST(Transport, ASilentServerTimesOut) {
    RawServer server("", true);
    // The client is declared after the server and so is destroyed first. That closes its
    // connection, which the server's read loop needs before its thread can be joined.
    auto client = Client(server.url(), 300);
    const std::string failure = Failure(client);
    EXPECT_NE(failure.find("NetworkError"), std::string::npos) << failure;
    // Leaving off the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(failure.find("imeout"), std::string::npos) << failure;
}

TEST(Transport, ACutShortAnswerIsAnError) {
    // The head promises 500 bytes but only 13 follow before the close. The status of 200 must not
    // make this count as an answer.
    RawServer server(
        "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n{\"Item\":{\"Id\"");
    auto client = Client(server.url());
    EXPECT_NE(Failure(client).find("NetworkError"), std::string::npos);
}

TEST(Transport, AnOversizedAnswerIsRefused) {
    const std::string body(64 * 1024, ' ');
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
    // The transport is used directly here, with a limit of 1024 bytes against a body of 65536. The
    // announced length is true, so size is the only thing wrong with the answer.
    dynamo::CurlTransport transport(dynamo::CurlOptions{500, 2000, 1024});
    const auto response = transport.Post({server.url(), {}, "{}"});
    // The server did send 200, but a refused answer reports status 0 and gives its reason in
    // transportError, without throwing.
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.transportError.find("larger"), std::string::npos);
}

TEST(Transport, AnErrorPageWithoutDynamoJsonKeepsItsStatusAndWords) {
    RawServer server(
        "HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\nConnection: close\r\n\r\nforbidden");
    auto client = Client(server.url());
    // The whole text is compared, so the status number and the nine bytes of the body must both
    // reach the caller.
    EXPECT_EQ(Failure(client), "HttpError: HTTP status 403: forbidden");
}
