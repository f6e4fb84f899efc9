/*
 * Keeps listeners in two tables, one keyed by QFEventID and one by string, and serves both through
 * the same templates. A post calls a copy of the event's list in registration order, so listeners
 * may register, remove or post while it runs. The copies are held by nesting depth, because a
 * listener that posts starts a second delivery inside the first.
 */
#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <iterator>

namespace Quillfen {

void EventDispatcher::RegisterListener(QFEventID eventID, EventCallback callback) {
    Register(m_listenersQF, eventID, std::move(callback));
}

void EventDispatcher::RegisterListener(std::string_view eventID, EventCallback callback) {
    Register(m_listenerString, eventID, std::move(callback));
}

void EventDispatcher::RemoveListener(QFEventID eventID, const EventCallback& callback) {
    Remove(m_listenersQF, eventID, callback);
}

void EventDispatcher::RemoveListener(std::string_view eventID, const EventCallback& callback) {
    Remove(m_listenerString, eventID, callback);
}

void EventDispatcher::PostEvent(QFEventID eventID, const std::any& param) {
    Post(m_listenersQF, eventID, param);
}

void EventDispatcher::PostEvent(std::string_view eventID, const std::any& param) {
    Post(m_listenerString, eventID, param);
}

void EventDispatcher::ClearAllListener() {
    m_listenersQF.clear();
    m_listenerString.clear();
}

void EventDispatcher::OnDestroy() {
    ClearAllListener();
}

template <class Table, class Key>
void EventDispatcher::Register(Table& table, const Key& eventID, EventCallback callback) {
    // An empty callback adds nothing, but the event's entry is made all the same.
    CallbackList& list = table.try_emplace(typename Table::key_type(eventID)).first->second;
    if (callback)
        list.push_back(std::move(callback));
}

template <class Table, class Key>
void EventDispatcher::Remove(Table& table, const Key& eventID, const EventCallback& callback) {
    auto entry = table.find(eventID);
    if (entry == table.end())
        return;
    CallbackList& list = entry->second;
    // Searching from the back removes the latest of equal registrations: A, B, A becomes A, B.
    auto last = std::find(list.rbegin(), list.rend(), callback);
    if (last != list.rend())
        list.erase(std::next(last).base());
}

template <class Table, class Key>
void EventDispatcher::Post(Table& table, const Key& eventID, const std::any& param) {
    auto entry = table.find(eventID);
    if (entry == table.end())
        return;
    if (entry->second.empty()) {
        table.erase(entry);
        return;
    }
    if (m_deliveries.size() <= m_postDepth)
        m_deliveries.emplace_back();
    // An outer post fills slot 0 and a post made by one of its listeners slot 1, so neither
    // overwrites the other's list.
    CallbackList& delivery = m_deliveries[m_postDepth];
    // A listener removed during this post is still called by it, so a bound target must outlive
    // the post; one added now waits for the next.
    delivery.assign(entry->second.begin(), entry->second.end());
    ++m_postDepth;
    // Restores the depth and lets go of the copy even when a listener throws, so the bus
    // stays usable for the poster that catches it.
    struct DeliveryScope {
        std::size_t& Depth;
        CallbackList& Delivery;
        ~DeliveryScope() {
            Delivery.clear();
            --Depth;
        }
    } scope{m_postDepth, delivery};
    for (const EventCallback& callback : delivery)
        callback(param);
}

} // namespace Quillfen
