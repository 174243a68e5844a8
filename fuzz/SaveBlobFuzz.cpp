// The saved player data as it comes back from the preferences or the player table:
// the "b64:" text form, the older UTF-16 text form and the raw blob. Reading never
// crashes, the text forms give back the bytes they were made from, and a blob read
// and written again reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "fuzz/FuzzInput.h"
#include "gamedata/SaveBlobText.h"
#include "tests/gamedata/SaveRig.h"

namespace {

using GameData::ByteForm::Bytes;
namespace text = GameData::SaveBlobText;

void CheckTextForms(std::string_view input) {
    const auto bytes = text::FromTransport(input);
    if (!bytes) {
        return;
    }
    const auto again = text::FromTransport(text::ToTransport(*bytes));
    if (!again || *again != *bytes) {
        std::abort();
    }
    if (bytes->size() % 2 == 0 && text::UnitsToBytes(text::BytesToUnits(*bytes)) != *bytes) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const auto input = fuzzinput::Text(data, size);
    CheckTextForms(input);

    IdentityTest::SaveRig rig;
    rig.save->LoadFromString(std::string(input));

    const Bytes blob(data, data + size);
    rig.save->LoadFromBytes(blob);
    const Bytes written = rig.save->ToBytes();
    rig.save->LoadFromBytes(written);
    if (rig.save->ToBytes() != written) {
        std::abort();
    }
    return 0;
}
