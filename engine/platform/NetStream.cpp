/*
 * Opens a non-blocking socket and, for the handshake, sends and receives, tries the call first and
 * sleeps in Wait only when it would block. NetStream::Connect runs ConnectTcp and then, for TLS,
 * Handshake; WriteAll and Read choose OpenSSL or the bare socket by whether `ssl` is set. Wait is
 * the one place that tests the time-out and the cancel callback. Failures go through Fail, which
 * keeps the text for error(). Connect must succeed before WriteAll or Read, which otherwise fail
 * with "not connected".
 */
#include "engine/platform/NetStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/platform/TlsTrust.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Takes the oldest queued OpenSSL error, usually the root cause, and empties the rest of the queue
// so a later report cannot pick up a stale entry. The queue can be empty, for example when the
// failure came from the socket, hence the general text.
std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown TLS failure";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

bool IsIpv4Literal(const std::string& host) {
    in_addr addr{};
    return inet_pton(AF_INET, host.c_str(), &addr) == 1;
}

}  // namespace

struct NetStream::Impl {
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    bool tls = false;
    bool ready = false;
    Options options;
    std::string error;

    ~Impl() { Close(); }

    void Close() {
        if (ssl) {
            // SSL_shutdown is an error before the handshake has completed, so a half-made session
            // is just freed. `fd` is closed last because the shutdown message goes out through it,
            // and SSL_free does not close a descriptor given by SSL_set_fd.
            if (ready) {
                SSL_shutdown(ssl);  // best effort: the socket is non-blocking
            }
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (ctx) {
            SSL_CTX_free(ctx);
            ctx = nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        ready = false;
    }

    // 1 ready, 0 timed out, -1 cancelled, -2 failed.
    int Wait(short events, double seconds) {
        // The deadline is fixed once, so interrupted or empty polls do not extend it. Polling runs
        // in slices of at most 50 ms: with 120 ms left the slices are about 50, 50 and 20 ms, and
        // the cancel test runs before each one. A wait of zero seconds returns 0 without polling.
        const auto deadline =
            SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
        for (;;) {
            if (options.cancelled && options.cancelled()) {
                return -1;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                    .count();
            if (left <= 0) {
                return 0;
            }
            pollfd p{fd, events, 0};
            const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
            if (n > 0) {
                return 1;
            }
            if (n < 0 && errno != EINTR) {
                return -2;
            }
        }
    }

    std::string Fail(std::string what) {
        error = std::move(what);
        return error;
    }

    // Turns a Wait result other than 1 into a message. Call it straight after Wait, since the -2
    // case reads errno.
    std::string WaitFailure(int waited, const char* doing) {
        if (waited == 0) {
            return Fail(std::string(doing) + " timed out");
        }
        if (waited == -1) {
            return Fail("cancelled");
        }
        return Fail(std::string(doing) + " failed: " + std::strerror(errno));
    }

    std::string ConnectTcp(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
            return Fail("cannot resolve " + host + ": " + gai_strerror(rc));
        }
        std::string last = "no IPv4 address for " + host;
        // Addresses are tried in the resolver's order until one connects. `last` keeps the latest
        // reason, so after several failures the caller sees that of the final address.
        for (addrinfo* a = found; a; a = a->ai_next) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                last = std::string("socket: ") + std::strerror(errno);
                continue;
            }
            if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
                break;
            }
            // EINPROGRESS is the normal answer of a non-blocking connect. The socket turns
            // writable on success and on failure alike, so SO_ERROR decides which it was.
            if (errno == EINPROGRESS) {
                const int waited = Wait(POLLOUT, options.connectTimeoutSeconds);
                int soError = 0;
                socklen_t len = sizeof soError;
                if (waited == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 &&
                    soError == 0) {
                    break;
                }
                // A cancel ends the search at once instead of moving on to the next address. `fd`
                // stays open here; Connect closes it when it sees the error text.
                if (waited == -1) {
                    ::freeaddrinfo(found);
                    return Fail("cancelled");
                }
                last = waited == 0 ? "connect to " + host + " timed out"
                                   : "connect to " + host + ": " + std::strerror(soError);
            } else {
                last = "connect to " + host + ": " + std::strerror(errno);
            }
            ::close(fd);
            fd = -1;
        }
        ::freeaddrinfo(found);
        if (fd < 0) {
            return Fail(last);
        }
        return {};
    }

    std::string Handshake(const std::string& host) {
        ERR_clear_error();
        ctx = SSL_CTX_new(TLS_client_method());
        if (!ctx) {
            return Fail("TLS: " + OpenSslError());
        }
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        // A close without close_notify counts as an end of data; the caller checks
        // the length it was promised, so a cut body is still noticed.
        SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
        const std::string caFile = TlsTrust::CAFile();
        const int loaded = caFile.empty()
                               ? SSL_CTX_set_default_verify_paths(ctx)
                               : SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr);
        if (loaded != 1) {
            return Fail("TLS: cannot load the trusted certificates " +
                        (caFile.empty() ? std::string("of the system") : caFile) + ": " +
                        OpenSslError());
        }
        // OpenSSL clients do not verify the server by default; with this flag a bad chain makes
        // SSL_connect fail.
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
        ssl = SSL_new(ctx);
        if (!ssl || SSL_set_fd(ssl, fd) != 1) {
            return Fail("TLS: " + OpenSslError());
        }
        // An IP literal is matched against the certificate's IP addresses and sends no SNI, which
        // carries DNS names only. A host name is sent as SNI so a shared server can pick its
        // certificate, and is then matched by SSL_set1_host.
        if (IsIpv4Literal(host)) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
        } else {
            // The macro form casts old-style; this is what it expands to.
            SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                     const_cast<char*>(host.c_str()));
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            if (SSL_set1_host(ssl, host.c_str()) != 1) {
                return Fail("TLS: bad host name " + host);
            }
        }
        // One start time covers all rounds of the handshake: with a 15 s limit and 4 s spent, the
        // next Wait gets 11 s.
        const auto start = SteadyClock::now();
        for (;;) {
            // SSL_get_error also looks at the thread's error queue, so a leftover entry would make
            // a plain want-read look like a failure.
            ERR_clear_error();
            const int rc = SSL_connect(ssl);
            if (rc == 1) {
                ready = true;
                return {};
            }
            const int why = SSL_get_error(ssl, rc);
            const double spent = std::chrono::duration<double>(SteadyClock::now() - start).count();
            const double left = options.connectTimeoutSeconds - spent;
            if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
                const int waited =
                    Wait(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, std::max(0.0, left));
                if (waited != 1) {
                    return WaitFailure(waited, "TLS handshake");
                }
                continue;
            }
            // A rejected certificate also surfaces as a general handshake error, so the verify
            // result is asked first to name the certificate as the cause.
            const long verify = SSL_get_verify_result(ssl);
            if (verify != X509_V_OK) {
                return Fail("TLS: certificate of " + host +
                            " rejected: " + X509_verify_cert_error_string(verify));
            }
            return Fail("TLS handshake with " + host + " failed: " + OpenSslError());
        }
    }
};

NetStream::NetStream() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NetStream::~NetStream() = default;

std::string NetStream::Connect(const std::string& host, int port, bool tls, Options options) {
    impl_->Close();
    impl_->error.clear();
    impl_->options = std::move(options);
    impl_->tls = tls;
    if (auto failed = impl_->ConnectTcp(host, port); !failed.empty()) {
        // Close leaves `error` alone, so error() still gives the reason after the clean-up.
        impl_->Close();
        return failed;
    }
    if (!tls) {
        impl_->ready = true;
        return {};
    }
    if (auto failed = impl_->Handshake(host); !failed.empty()) {
        impl_->Close();
        return failed;
    }
    return {};
}

std::string NetStream::WriteAll(std::string_view bytes) {
    auto& s = *impl_;
    if (s.fd < 0) {
        return s.Fail("not connected");
    }
    // `bytes` shrinks by what was accepted and stays untouched when the call would block. OpenSSL
    // needs that: a repeated SSL_write_ex must get the same data and length. readTimeoutSeconds
    // applies to each wait, not to the whole buffer.
    while (!bytes.empty()) {
        if (s.ssl) {
            ERR_clear_error();
            size_t written = 0;
            const int rc = SSL_write_ex(s.ssl, bytes.data(), bytes.size(), &written);
            if (rc == 1) {
                bytes.remove_prefix(written);
                continue;
            }
            const int why = SSL_get_error(s.ssl, rc);
            if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
                const int waited = s.Wait(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                                          s.options.readTimeoutSeconds);
                if (waited != 1) {
                    return s.WaitFailure(waited, "send");
                }
                continue;
            }
            return s.Fail("TLS send failed: " + OpenSslError());
        }
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE,
        // which ends the process by default.
        const ssize_t n = ::send(s.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int waited = s.Wait(POLLOUT, s.options.readTimeoutSeconds);
            if (waited != 1) {
                return s.WaitFailure(waited, "send");
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return s.Fail(std::string("send failed: ") + std::strerror(errno));
    }
    return {};
}

std::ptrdiff_t NetStream::Read(void* buffer, std::size_t size) {
    auto& s = *impl_;
    if (s.fd < 0) {
        s.Fail("not connected");
        return -1;
    }
    // Returns as soon as some data is there, so a caller that needs a fixed length must call again
    // until it has it.
    for (;;) {
        if (s.ssl) {
            ERR_clear_error();
            size_t got = 0;
            const int rc = SSL_read_ex(s.ssl, buffer, size, &got);
            if (rc == 1) {
                return static_cast<std::ptrdiff_t>(got);
            }
            const int why = SSL_get_error(s.ssl, rc);
            // The peer ended the TLS session; because of SSL_OP_IGNORE_UNEXPECTED_EOF a close
            // without close_notify arrives here too.
            if (why == SSL_ERROR_ZERO_RETURN) {
                return 0;
            }
            if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
                const int waited = s.Wait(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                                          s.options.readTimeoutSeconds);
                if (waited != 1) {
                    s.WaitFailure(waited, "read");
                    return -1;
                }
                continue;
            }
            s.Fail("TLS read failed: " + OpenSslError());
            return -1;
        }
        const ssize_t n = ::recv(s.fd, buffer, size, 0);
        if (n >= 0) {
            return n;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const int waited = s.Wait(POLLIN, s.options.readTimeoutSeconds);
            if (waited != 1) {
                s.WaitFailure(waited, "read");
                return -1;
            }
            continue;
        }
        s.Fail(std::string("read failed: ") + std::strerror(errno));
        return -1;
    }
}

const std::string& NetStream::error() const {
    return impl_->error;
}

bool NetStream::secureReady() const {
    return impl_->ready;
}

void NetStream::Close() {
    impl_->Close();
}

}  // namespace engine
