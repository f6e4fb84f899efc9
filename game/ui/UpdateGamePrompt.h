#pragma once
#include <any>

#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale::UI {

// On the menu: asks the player to install a newer game when a downloaded catalogue was left
// aside because it needs one, whether that was found before the menu opened or while it is
// open; at most once per launch.
class UpdateGamePrompt : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UpdateGamePrompt";
    const char* TypeName() const override { return CLASS_NAME; }

    void OnNewerGameRequired(const std::any&);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void TryOpen();
    bool m_listening = false;
};

} // namespace Quillfen::Purrvale::UI
