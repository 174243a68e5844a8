#pragma once
// Whether a picture is in the bucket: a HEAD request for base address + name,
// with the trusted authorities of NUV_CA_FILE.
#include <string>

namespace nuvadmin {

struct ProbeResult {
    bool found = false;
    std::string why;  // when not found: the status or the connection's failure
};

ProbeResult ProbePicture(const std::string& baseAddress, const std::string& name);

}  // namespace nuvadmin
