#pragma once

namespace Quillfen::Purrvale {

// The game's currencies. Stored as their numbers.
enum class CurrencyType : int { Coin = 0, Star = 1, SkipAd = 2, None = 3 };

} // namespace Quillfen::Purrvale
