#pragma once
#include <any>

#include "game/core/EventDispatcher.h"

namespace Quillfen {

// The form every component uses to reach the event bus:
//     RegisterListener(this, QFEventID::CoinChanged, EventCallback::Bind<&UICurrency::OnCoinChanged>(this));
//     PostEvent(this, "UpdateFreeSkip");
// The listener argument only names who is asking; each call goes to EventDispatcher::Instance().
// Key is a QFEventID or a string.

template <class Key>
void RegisterListener(const Engine::Behaviour* /*listener*/, const Key& eventID, EventCallback callback) {
    EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

template <class Key>
void RemoveListener(const Engine::Behaviour* /*listener*/, const Key& eventID,
                    const EventCallback& callback) {
    EventDispatcher::Instance()->RemoveListener(eventID, callback);
}

template <class Key>
void PostEvent(const Engine::Behaviour* /*listener*/, const Key& eventID, const std::any& param = {}) {
    EventDispatcher::Instance()->PostEvent(eventID, param);
}

} // namespace Quillfen
