#pragma once
// Progress lines of long scans, at most one a second, when someone is watching.
#include "tools/nuvadmin/TableSource.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

void WatchProgress(VerbContext& ctx, TableSource& source);

}  // namespace nuvadmin
