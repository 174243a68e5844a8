/*
 * Walks the interface addresses from getifaddrs and stops at the first usable one; no packet is
 * sent, so a true result does not prove that a host answers.
 */
#include "engine/platform/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

bool IsLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return address == "localhost";
}

bool NetworkReachable(const std::string& probeAddress) {
    const bool loopbackCounts = IsLoopbackAddress(probeAddress);
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool reachable = false;
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so test it before reading the
        // family.
        if (!i->ifa_addr ||
            (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) {
            continue;
        }
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        const bool loopback = i->ifa_flags & IFF_LOOPBACK;
        reachable = up && (!loopback || loopbackCounts);
    }
    ::freeifaddrs(list);
    return reachable;
}

}  // namespace engine
