#pragma once
// One echo request to an address, run on its own thread and polled by the frame
// loop. It uses an ICMP datagram socket where the kernel allows it, a raw ICMP
// socket when running as root, and otherwise times a TCP connection to the address.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

enum class EchoMethod { IcmpDatagram, IcmpRaw, TcpConnect };

class EchoProbe {
public:
    virtual ~EchoProbe() = default;
    virtual bool IsDone() const = 0;
    // True when an answer came back before the time-out.
    virtual bool Answered() const = 0;
    virtual int RoundTripMs() const = 0;

    // Starts a real probe; gives up after timeoutSeconds.
    static std::unique_ptr<EchoProbe> Start(const std::string& address,
                                            double timeoutSeconds = 5.0);
    // The method real probes use on this machine (found once, logged once).
    static EchoMethod Method();
};

}  // namespace engine
