#pragma once
// `nuvadmin question-cache [--cpp] DIR OUT`: the question cache file of the demo
// tables in DIR (one DynamoDB JSON item per line), as the game writes it after a
// download; with --cpp, a C++ source that registers those bytes as the built-in
// resource "questions".
#include <string>
#include <vector>

namespace nuvadmin {

// Exit code; messages go to standard error. `dirAndOut` is {DIR, OUT}.
int QuestionCacheCommand(const std::vector<std::string>& dirAndOut, bool cpp);

}  // namespace nuvadmin
