#pragma once
#include <string>
#include <string_view>

namespace Quiz {

// Removes white space at both ends: ASCII spaces, tabs and line breaks, and the
// no-break space the question tables sometimes carry.
std::string TrimWhiteSpace(std::string_view text);

}  // namespace Quiz
