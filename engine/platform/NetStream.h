#pragma once
// One outgoing IPv4 TCP connection, optionally secured with TLS, for code that
// speaks a protocol itself. Connect and every read have time-outs, and a cancel
// test is polled while waiting, so a worker blocked here stops promptly. The
// server certificate is checked against the trust store (TlsTrust) and the host
// name; a failed check fails Connect.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class NetStream {
public:
    struct Options {
        double connectTimeoutSeconds = 15;  // TCP connect plus TLS handshake
        double readTimeoutSeconds = 30;     // per read (and per write)
        std::function<bool()> cancelled;    // polled while waiting
    };

    NetStream();
    ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Empty text on success; otherwise what failed.
    std::string Connect(const std::string& host, int port, bool tls, Options options);
    std::string WriteAll(std::string_view bytes);
    // Bytes read (> 0), 0 when the peer closed the connection, -1 on a failure,
    // a time-out or a cancel (see error()).
    std::ptrdiff_t Read(void* buffer, std::size_t size);
    const std::string& error() const;
    // True once the TLS handshake has finished; always true for a plain connection.
    bool secureReady() const;
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
