#pragma once
#include "game/ui/UICatAnimPreview.h"

namespace Quillfen::Purrvale::UI {

// A cat preview that plays its idle animations in an order of its own, drawn when it starts,
// so cats side by side do not move in step.
class UICatAnimPreviewRandom : public UICatAnimPreview {
  public:
    static constexpr const char* CLASS_NAME = "UICatAnimPreviewRandom";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { UICatAnimPreview::Reflect(v); }

  protected:
    void Start() override;
};

} // namespace Quillfen::Purrvale::UI
