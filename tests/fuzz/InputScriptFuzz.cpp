// The --script input script: it is read or refused with a reason.
#include <cmath>

#include "app/InputScript.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = Quillfen::InputScript::Parse(FuzzText(data, size), error);
    FUZZ_CHECK(script.has_value() || !error.empty());
    return 0;
}
