#pragma once
#include <string_view>

namespace Quillfen::Purrvale::Mewtune {

// What the skin manager needs of the in-game cat: a component that puts a rig skin on it.
// The cat's skin controller implements it; the skin manager finds it on the node its
// "catSkin" reference names.
class ICatSkinView {
  public:
    // `skinName` is a skin of the cat's rig (MT_Skin::skinName).
    virtual void ViewSkin(std::string_view skinName) = 0;

  protected:
    ~ICatSkinView() = default;
};

} // namespace Quillfen::Purrvale::Mewtune
