#pragma once
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale::Mewtune {

// The parent object of the tiles of one chart event. The cat eats from Score; a group whose
// Score still equals its TotalScore has not been touched.
class TileGroup : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "TileGroup";
    const char* TypeName() const override { return CLASS_NAME; }

    // The sum of its tiles' scores; 0 for a group that holds a key.
    int TotalScore = 0;
    // What is left to eat.
    int Score = 0;

    void Setup(int totalScore) { TotalScore = Score = totalScore; }
    bool IsTouched() const { return Score != TotalScore; }
};

} // namespace Quillfen::Purrvale::Mewtune
