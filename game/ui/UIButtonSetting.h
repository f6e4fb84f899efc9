#pragma once
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale::UI {

// A button that opens the settings board with a click. It sits on a node with a Button.
class UIButtonSetting : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonSetting";
    const char* TypeName() const override { return CLASS_NAME; }

    void OnClickSettingButton();

  protected:
    void Start() override;
};

} // namespace Quillfen::Purrvale::UI
