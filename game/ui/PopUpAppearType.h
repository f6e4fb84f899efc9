#pragma once

namespace Quillfen::Purrvale::UI {

// How a popup enters the screen when it opens.
enum class PopUpAppearType {
    // Shows at once.
    None = 0,
    // Slides up from 1000 units below its place.
    MoveDownToUp = 1,
    // Slides down from 1500 units above its place.
    MoveUpToDown = 2,
    // Grows from 0.7 of its resting scale.
    ScaleSmallToBig = 3,
    // Flies from the pressed button to the screen centre while growing from 0.2.
    ScaleFromButton = 4,
};

} // namespace Quillfen::Purrvale::UI
