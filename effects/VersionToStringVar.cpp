/*
 * Each enable writes the application's version again; with nothing wired, it writes none.
 */
#include "effects/VersionToStringVar.h"

#include "effects/Wiring.h"
#include "engine/platform/ApplicationInfo.h"

void VersionToStringVar::OnEnable() {
    if (effects::Wired(versionVar, "VersionToStringVar", "versionVar")) {
        versionVar->Value(engine::ApplicationVersion());
    }
}
