#pragma once
// Percent-encoding of a URI component (RFC 3986): the unreserved characters stay, every
// other byte becomes %XX in upper case, as SigV4's canonical request and the web services'
// query strings both want.
#include <string>
#include <string_view>

namespace engine {

// With `keepSlash`, '/' stays too (a path rather than one segment).
std::string PercentEncode(std::string_view text, bool keepSlash = false);

}  // namespace engine
