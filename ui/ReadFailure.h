#pragma once
// What the player is told when a read of the store failed with an error: which
// table could not be read and, in plain words, why. A read that is only slow
// still says that there is no answer yet.
#include <string>

#include "dynamo/Error.h"

namespace UI {

class Strings;

// The reason part, for example "a tabela não existe no servidor".
std::string ReadFailureReason(const Strings& strings, const dynamo::Error& error);

}  // namespace UI
