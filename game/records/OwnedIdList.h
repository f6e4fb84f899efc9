#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen::Purrvale {

// Owned item ids as the profile stores them: decimal numbers joined by ",", with no spaces
// and no trailing separator ("1,2,4").
class OwnedIdList {
  public:
    // The numbers of the text, in order. A piece that is empty or not a whole number in
    // range (a damaged or hand-edited list) is skipped, so the rest still count as owned.
    static std::vector<int> Split(std::string_view text);
    static std::string Join(const std::vector<int>& ids);
};

} // namespace Quillfen::Purrvale
