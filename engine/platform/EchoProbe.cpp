/*
 * Measures whether an address answers and how fast, without blocking the caller. Start picks the
 * method, then hands the work to a detached thread that sends one ICMP echo or opens one TCP
 * connection. That thread and the returned probe share a small block of atomics: the thread writes
 * the outcome and marks it done, and the caller polls. One deadline, fixed at the start, bounds
 * the waits for an answer.
 */
#include "engine/platform/EchoProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Owned jointly by the worker thread and the probe object, so either may go away first.
struct ProbeState {
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    std::atomic<int> rttMs{0};
};

class ThreadedProbe final : public EchoProbe {
public:
    explicit ThreadedProbe(std::shared_ptr<ProbeState> s) : state_(std::move(s)) {}
    bool IsDone() const override { return state_->done.load(); }
    bool Answered() const override { return state_->answered.load(); }
    int RoundTripMs() const override { return state_->rttMs.load(); }

private:
    std::shared_ptr<ProbeState> state_;
};

// The Internet checksum: 16-bit big-endian words summed with end-around carry, then inverted. The
// checksum field must be zero on entry. For an echo header with id 0x1234 and sequence 1, 0x0800 +
// 0x1234 + 0x0001 = 0x1A35, which inverts to 0xE5CA.
std::uint16_t Checksum(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    }
    if (length % 2) {
        sum += static_cast<std::uint32_t>(bytes[length - 1] << 8);
    }
    // Repeats because folding can carry again: 0x1FFFF becomes 0x10000, then 1.
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return htons(static_cast<std::uint16_t>(~sum));
}

int OpenIcmp(EchoMethod method) {
    const int type = method == EchoMethod::IcmpDatagram ? SOCK_DGRAM : SOCK_RAW;
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// Tries to open each kind of ICMP socket in order of preference, since the right to do so depends
// on kernel settings and privileges. TCP is the fall-back that needs neither.
EchoMethod DetectMethod() {
    for (EchoMethod m : {EchoMethod::IcmpDatagram, EchoMethod::IcmpRaw}) {
        const int fd = OpenIcmp(m);
        if (fd >= 0) {
            ::close(fd);
            return m;
        }
    }
    return EchoMethod::TcpConnect;
}

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative time-out as waiting for ever.
int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Takes numeric dotted addresses only; a host name fails here, as no name lookup is made. The port
// stays zero.
bool ResolveIPv4(const std::string& address, sockaddr_in& out) {
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    return ::inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

bool IcmpEcho(EchoMethod method, const sockaddr_in& target, Clock::time_point deadline) {
    const int fd = OpenIcmp(method);
    if (fd < 0) {
        return false;
    }
    // Shared by all probes in the process, so that probes running at once can tell their replies
    // apart.
    static std::atomic<std::uint16_t> sequence{1};
    const std::uint16_t id = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
    const std::uint16_t seq = sequence.fetch_add(1);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(seq);
    header.checksum = Checksum(&header, sizeof header);
    bool ok = false;
    if (::sendto(fd, &header, sizeof header, 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) == static_cast<ssize_t>(sizeof header)) {
        std::uint8_t buffer[1500];
        // Packets that are not our reply are dropped and the wait goes on with the time left, so
        // unrelated traffic cannot extend the deadline.
        while (!ok) {
            pollfd p{fd, POLLIN, 0};
            const int wait = RemainingMs(deadline);
            if (wait <= 0 || ::poll(&p, 1, wait) <= 0) {
                break;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            std::size_t offset = 0;
            if (method == EchoMethod::IcmpRaw) {
                // Raw sockets deliver the IP header too, and every ICMP packet.
                offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            }
            if (static_cast<std::size_t>(n) < offset + sizeof(icmphdr)) {
                continue;
            }
            icmphdr reply;
            std::memcpy(&reply, buffer + offset, sizeof reply);
            // On a datagram socket the kernel puts its own id in the request and delivers only
            // matching replies, so there the sequence alone is compared.
            const bool ours = ntohs(reply.un.echo.sequence) == seq &&
                              (method == EchoMethod::IcmpDatagram || ntohs(reply.un.echo.id) == id);
            ok = reply.type == ICMP_ECHOREPLY && ours;
        }
    }
    ::close(fd);
    return ok;
}

// A refused connection answers as surely as an accepted one.
bool TcpEcho(sockaddr_in target, Clock::time_point deadline) {
    target.sin_port = htons(53);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool ok = false;
    // The socket is non-blocking, so connect usually returns at once with EINPROGRESS and the
    // outcome is collected below.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ||
        errno == ECONNREFUSED) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, RemainingMs(deadline)) > 0) {
            int error = 0;
            socklen_t len = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
            // Becoming writable only means the attempt has ended; SO_ERROR tells how. Other
            // errors, such as an unreachable host, count as no answer.
            ok = error == 0 || error == ECONNREFUSED;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

EchoMethod EchoProbe::Method() {
    // A static local is initialised once even when several threads arrive together, so detection
    // and its log line are not repeated.
    static const EchoMethod method = [] {
        const EchoMethod m = DetectMethod();
        const char* name = m == EchoMethod::IcmpDatagram ? "ICMP datagram socket"
                           : m == EchoMethod::IcmpRaw    ? "raw ICMP socket"
                                                         : "TCP connection time";
        Log::Info(std::string("Connectivity probe uses a ") + name);
        return m;
    }();
    return method;
}

std::unique_ptr<EchoProbe> EchoProbe::Start(const std::string& address, double timeoutSeconds) {
    auto state = std::make_shared<ProbeState>();
    // Settled before the deadline is computed, so first-time detection does not eat into the
    // time-out.
    const EchoMethod method = Method();
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    // Everything is captured by value because the thread is detached and may outlive both this
    // call and the returned probe.
    std::thread([state, address, method, deadline] {
        sockaddr_in target;
        bool ok = false;
        const auto sent = Clock::now();
        if (ResolveIPv4(address, target)) {
            ok = method == EchoMethod::TcpConnect ? TcpEcho(target, deadline)
                                                  : IcmpEcho(method, target, deadline);
        }
        if (ok) {
            state->rttMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
            state->answered = true;
        }
        // Set last, and also after a failure: a caller that sees done can rely on the other two
        // values, and polling ends even for an address that could not be read.
        state->done = true;
    }).detach();
    return std::make_unique<ThreadedProbe>(state);
}

}  // namespace engine
