#include "effects/VersionToStringVar.h"

#include "engine/platform/ApplicationInfo.h"

void VersionToStringVar::OnEnable() {
    if (versionVar) {
        versionVar->Value(engine::ApplicationVersion());
    }
}
