#pragma once
#include <functional>

#include "game/records/CurrencyType.h"

namespace Engine {
class Node;
}

namespace Quillfen::Purrvale::UI {

// A way of showing a currency change on the currency bar: counting the number there, after a
// pop or a flight. Callers change the profile first; the animation reads the profile's value
// as the final one and only displays, never changing currency.
class ICurrencyAnimate {
  public:
    virtual ~ICurrencyAnimate() = default;
    // `amount` is the signed change shown; `onChangeFinished` (may be empty) runs once the bar
    // shows the final value; `target` is where a flight ends, ignored by the others.
    virtual void Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished = {},
                         Engine::Node* target = nullptr) = 0;
};

} // namespace Quillfen::Purrvale::UI
