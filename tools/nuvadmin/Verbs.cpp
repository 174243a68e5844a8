/*
 * Expands VerbList.h twice, first to declare the verb functions, then to collect their results'
 * addresses in list order.
 */
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

#define NUV_VERB(function) const Verb& function();
#include "tools/nuvadmin/VerbList.h"
#undef NUV_VERB

const std::vector<const Verb*>& Verbs() {
#define NUV_VERB(function) &function(),
    static const std::vector<const Verb*> verbs = {
#include "tools/nuvadmin/VerbList.h"
    };
#undef NUV_VERB
    return verbs;
}

}  // namespace nuvadmin
