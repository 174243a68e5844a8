/*
 * Clears the shared current pointer when the registry it names is destroyed.
 */
#include "quiz/PictureRegistry.h"

namespace Quiz {

PictureRegistry::~PictureRegistry() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

}  // namespace Quiz
