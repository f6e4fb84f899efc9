#pragma once
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale {

// The menu's play button: a tap starts the song the player chose last (the first song before
// any was chosen) through the loading scene. It sits on a node with a Button.
class UIButtonPlayLastSong : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonPlayLastSong";
    const char* TypeName() const override { return CLASS_NAME; }

    void OnButtonClick();

  protected:
    void Start() override;
};

} // namespace Quillfen::Purrvale
