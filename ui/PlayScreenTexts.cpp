/*
 * Looks up the quiz play screen's labels and messages by their string keys and returns them in one
 * struct, so the quiz code needs no Strings.
 */
#include "ui/PlayScreenTexts.h"

#include "ui/Strings.h"

namespace UI {

Quiz::PlayTexts PlayScreenTexts(const Strings& strings) {
    Quiz::PlayTexts texts;
    texts.trueLabel = strings.Get("play.true");
    texts.falseLabel = strings.Get("play.false");
    texts.counterFormat = strings.Get("play.counter");
    texts.pictureMissing = strings.Get("play.pictureMissing");
    texts.submitLabel = strings.Get("play.submit");
    texts.conceptHint = strings.Get("play.conceptHint");
    return texts;
}

}  // namespace UI
