#include "ui/UIResultTimeout.h"

#include "engine/core/SceneObject.h"
#include "ui/Strings.h"

namespace UI {

ResultTimeoutScreen BuildResultTimeoutScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState) {
    ResultTimeoutScreen s;
    s.parts = BuildResultPage(screens, "ResultTimeout", Kit::TIMEOUT, Kit::CLOCK,
                              strings.Get("result.timeout.title"),
                              strings.Get("result.timeout.body"), strings.Get("result.continue"));
    s.screen = &s.parts.page->AddComponent<UIResultTimeout>();
    s.screen->IDState = CoreState::ResultTimeout;
    s.screen->coreState = &coreState;
    return s;
}

}  // namespace UI
