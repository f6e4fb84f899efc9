#pragma once

namespace Quillfen::Purrvale::Mewtune {

class MT_UIPopUpTutorial;

// Opens tutorial steps over the current screen.
class TutManager {
  public:
    // The tutorial popup's template.
    static constexpr const char* POPUP_TUTORIAL = "Mewtune/Popup/UI_PopUp_Tut";

    // A tutorial popup opened over everything, for the caller to set up; null in a scene
    // without a popup layer or when the template does not load.
    static MT_UIPopUpTutorial* Tut();
};

} // namespace Quillfen::Purrvale::Mewtune
