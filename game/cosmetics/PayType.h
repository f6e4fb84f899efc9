#pragma once
#include <cstdint>

namespace Quillfen::Purrvale::Mewtune {

// How a shop item is unlocked. Star-priced items are offered and paid like coin items in the
// shop; the last-chance offers read every price that is not in coins as a number of ads.
enum class PayType : std::int32_t {
    Coin = 0,
    Star = 1,
    Ads = 2,
};

} // namespace Quillfen::Purrvale::Mewtune
