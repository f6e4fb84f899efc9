#pragma once
#include "game/startup/GameInitializer.h"

namespace Quillfen::Purrvale {

// The start-up sequence without a visible bar, for a start scene that opens the menu: the
// launch is the same, but a first launch starts the ad network itself and plays the
// configured first song, and a later launch loads the menu in the background while it
// waits, letting it in once the remote settings and the consent step are done.
class QF_GameInitializer : public GameInitializer {
  public:
    static constexpr const char* CLASS_NAME = "QF_GameInitializer";
    // The full bar is kept this long before the menu comes in.
    static constexpr double ACTIVATION_DELAY_SECONDS = 0.4;
    // A background load's progress once the scene is ready to come in.
    static constexpr float SCENE_READY_PROGRESS = 0.9f;

    const char* TypeName() const override { return CLASS_NAME; }

  protected:
    void ShowLoadingPercent(float percent) override;
    Engine::Routine FirstLaunch() override;
    Engine::Routine NormalLaunch() override;
};

} // namespace Quillfen::Purrvale
