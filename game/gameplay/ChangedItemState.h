#pragma once
#include <cstdint>

namespace Quillfen::Purrvale::Mewtune {

// What becomes of a previewed item when the shop closes: nothing to decide, kept (it is now
// owned and applied), or put back to the applied one.
enum class ChangedItemState : std::int32_t {
    None = 0,
    ApplyChanges = 1,
    CancelChanges = 2,
};

} // namespace Quillfen::Purrvale::Mewtune
