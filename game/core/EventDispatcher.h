#pragma once
#include <any>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/EventCallback.h"
#include "game/core/QFEventID.h"
#include "game/core/SingletonMono.h"

namespace Quillfen {

// The process-wide event bus, for notices between subsystems that need not know each other.
// Events are keyed by a QFEventID or by a case-sensitive string. Each key holds a list of
// callbacks: registering appends (the same callback twice is called twice), removing takes
// out the last equal one, and posting calls them synchronously in registration order.
// Main thread only.
class EventDispatcher : public SingletonMono<EventDispatcher> {
  public:
    static constexpr const char* CLASS_NAME = "EventDispatcher";

    // Creates the key's entry when it is new; an empty callback adds nothing to it.
    void RegisterListener(QFEventID eventID, EventCallback callback);
    void RegisterListener(std::string_view eventID, EventCallback callback);
    // A key that has an entry keeps it, even when its list becomes empty.
    void RemoveListener(QFEventID eventID, const EventCallback& callback);
    void RemoveListener(std::string_view eventID, const EventCallback& callback);
    // A post to a key whose list is empty drops the key's entry and calls nothing. A
    // listener may register, remove or post while a post is delivered: the delivery goes on
    // over the list as it was when the post began.
    void PostEvent(QFEventID eventID, const std::any& param = {});
    void PostEvent(std::string_view eventID, const std::any& param = {});
    void ClearAllListener();

    // Whether the key has an entry (possibly with an empty list).
    bool HasEntry(QFEventID eventID) const { return m_listenersQF.contains(eventID); }
    bool HasEntry(std::string_view eventID) const { return m_listenerString.contains(eventID); }

  protected:
    void OnDestroy() override;

  private:
    using CallbackList = std::vector<EventCallback>;

    template <class Table, class Key>
    static void Register(Table& table, const Key& eventID, EventCallback callback);
    template <class Table, class Key>
    static void Remove(Table& table, const Key& eventID, const EventCallback& callback);
    template <class Table, class Key> void Post(Table& table, const Key& eventID, const std::any& param);

    std::unordered_map<QFEventID, CallbackList> m_listenersQF;
    std::map<std::string, CallbackList, std::less<>> m_listenerString;
    // One copy of the delivered list per nesting level of posts, reused so that a post
    // allocates nothing once the buffers have grown. A deque, so that a nested post adding
    // a level leaves the outer levels where they are.
    std::deque<CallbackList> m_deliveries;
    std::size_t m_postDepth = 0;
};

} // namespace Quillfen
