#pragma once
// What the session and the picture presenters need from the picture cache. The
// registry component (webassets) fulfils it and makes itself the current one, so
// the quiz engine does not depend on the downloads side.
#include <memory>
#include <string>
#include <vector>

#include "framework/ValueChangeGeneric.h"
#include "quiz/Questions.h"

namespace Quiz {

// A picture's local path, or the empty text while the file is not on the device.
using ImagePathHolder = ValueChangeGeneric<std::string>;

class PictureRegistry {
public:
    virtual ~PictureRegistry();

    // All pictures of the question are on the device (always, for kinds without pictures).
    virtual bool QuestionAssetsReady(const AwsApi::Questions::BasicQuestion& question) const = 0;
    // The holder registered for the address; a fresh empty one for an unknown address.
    virtual std::shared_ptr<ImagePathHolder> GetImagePath(const std::string& url) = 0;
    // Registers every picture of the pool (after the selection has prepared it).
    virtual void CreateList(const std::vector<AwsApi::Questions::QuestionPtr>& /*questions*/) {}
    // Starts downloading the pictures of these questions that are not on the device.
    virtual void Preload(const std::vector<AwsApi::Questions::QuestionPtr>& /*questions*/) {}

    // The registry most recently made current, or null when there is none.
    static PictureRegistry* Current() { return current_; }
    static void SetCurrent(PictureRegistry* registry) { current_ = registry; }

protected:
    PictureRegistry() = default;

private:
    static inline PictureRegistry* current_ = nullptr;
};

}  // namespace Quiz
