#pragma once
#include <string_view>

namespace Quillfen::Purrvale {

// The game mode. The game is played in Mewtune; Piano names a second catalogue list that
// nothing opens. Stored as its number.
enum class MusicGameID : int { None = 0, Mewtune = 1, Piano = 2 };

// The value's name as keys and analytics spell it: "None", "Mewtune", "Piano".
constexpr std::string_view MusicGameIDName(MusicGameID gameID) {
    switch (gameID) {
    case MusicGameID::Mewtune:
        return "Mewtune";
    case MusicGameID::Piano:
        return "Piano";
    case MusicGameID::None:
        break;
    }
    return "None";
}

} // namespace Quillfen::Purrvale
