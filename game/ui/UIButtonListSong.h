#pragma once
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale::UI {

// A button that opens the song-list popup with a click. It sits on a node with a Button.
class UIButtonListSong : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonListSong";
    const char* TypeName() const override { return CLASS_NAME; }

    void OnClickListSongButton();

  protected:
    void Start() override;
};

} // namespace Quillfen::Purrvale::UI
