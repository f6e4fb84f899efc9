/*
 * Chains an item's id, icon, pay type and amount into one hash, in that order.
 */
#include "game/cosmetics/MT_ItemBaseShop.h"

namespace {

// Shifts of the old seed enter the sum, so swapping two values normally changes the result.
void Combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

std::size_t std::hash<Quillfen::Purrvale::Mewtune::MT_ItemBaseShop>::operator()(
    const Quillfen::Purrvale::Mewtune::MT_ItemBaseShop& item) const noexcept {
    std::size_t seed = std::hash<int>{}(item.id);
    Combine(seed, std::hash<std::string>{}(item.icon));
    Combine(seed, std::hash<int>{}(static_cast<int>(item.price.payType)));
    Combine(seed, std::hash<int>{}(item.price.amount));
    return seed;
}
