#pragma once
#include <string_view>

namespace Engine {

// The engine's log. Info and warnings can be switched off (the game does so at start);
// errors always reach stderr because a player or developer must see them.
class Log {
  public:
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
};

} // namespace Engine
