#pragma once
#include "engine/core/Behaviour.h"
#include "game/ui/ScaleMode.h"

namespace Quillfen::Songlark {

// Scales its object to the screen's proportions by its ScaleMode when the object is made,
// and again each time it is shown when `checkWhenEnable` is set (for objects that outlive a
// change of screen shape), or whenever the screen changes size when `followScreen` is set
// (for objects on screen while a window is resized).
//
// Prefab fields: "scaleMode" (the mode's number), "checkWhenEnable", "followScreen".
class ScaleWithScreen : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "ScaleWithScreen";
    static constexpr float DEFAULT_SCREEN_SIZE_X = 1080;
    static constexpr float DEFAULT_SCREEN_SIZE_Y = 1920;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("scaleMode", scaleMode);
        v("checkWhenEnable", checkWhenEnable);
        v("followScreen", followScreen);
    }

    ScaleMode scaleMode = ScaleMode::None;
    // The ratio the mode last scaled by.
    float scaleFactor = 1;
    bool checkWhenEnable = false;
    bool followScreen = false;

    // Sets the object's local scale for the current screen.
    void DoScale();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    int m_scaledForWidth = 0;
    int m_scaledForHeight = 0;
};

} // namespace Quillfen::Songlark
