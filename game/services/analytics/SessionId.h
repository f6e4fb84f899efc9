#pragma once
#include <string>

namespace Quillfen {

// Names one run of the game in the event stores, so the rows of a launch can be told from
// those of the launch before.
class SessionId {
  public:
    // 16 random hexadecimal digits.
    static std::string New();
};

} // namespace Quillfen
