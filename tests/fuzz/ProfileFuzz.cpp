// The player's profile records, read as the profile manager reads its file: a document
// that is an object is taken field by field, a field of the wrong type left at its default.
#include "engine/core/Json.h"
#include "game/records/UserDataModel.h"
#include "tests/fuzz/FuzzCheck.h"

using Quillfen::Purrvale::UserDataModel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = Engine::ParseJson(FuzzText(data, size));
    if (!json || !json->is_object())
        return 0;
    UserDataModel read;
    Engine::FromJsonValue(*json, read);
    // Saved and read again, the profile is the same: nothing is lost across launches.
    const std::string written = Engine::ToJson(read);
    UserDataModel again;
    FUZZ_CHECK(Engine::FromJson(written, again));
    FUZZ_CHECK(Engine::ToJson(again) == written);
    return 0;
}
