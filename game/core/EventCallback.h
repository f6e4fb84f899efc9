#pragma once
#include <any>
#include <functional>
#include <memory>
#include <type_traits>

namespace Quillfen {

// A listener of the event bus, called with the event's payload (empty for events without
// one). Usually an object and one of its methods, so that a callback made again for the
// same object and method equals the registered one and removes it:
//     auto onCoins = EventCallback::Bind<&UICurrency::OnCoinChanged>(this);
// The method takes the payload (const std::any&) or nothing. A callable taking the payload
// may be wrapped too; such a callback equals only its own copies.
class EventCallback {
  public:
    using Function = std::function<void(const std::any&)>;

    EventCallback() = default;

    // Wraps any callable taking the payload; an empty one gives an empty callback.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, EventCallback> && std::is_constructible_v<Function, F>)
        EventCallback(F&& function) {
        Function stored(std::forward<F>(function));
        if (!stored)
            return;
        m_function = std::make_shared<Function>(std::move(stored));
        m_target = m_function.get();
        m_thunk = &CallFunction;
    }

    template <auto Method, class C> static EventCallback Bind(C* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Bind takes a method of the target's class");
        EventCallback callback;
        if (!target)
            return callback;
        callback.m_target = target;
        callback.m_thunk = &CallMethod<Method, C>;
        return callback;
    }

    explicit operator bool() const { return m_thunk != nullptr; }

    void operator()(const std::any& payload) const {
        if (m_thunk)
            m_thunk(m_target, payload);
    }

    // Same target object and same method (or the same wrapped callable).
    bool operator==(const EventCallback& other) const {
        return m_target == other.m_target && m_thunk == other.m_thunk;
    }

  private:
    using Thunk = void (*)(void*, const std::any&);

    template <auto Method, class C> static void CallMethod(void* target, const std::any& payload) {
        C* object = static_cast<C*>(target);
        if constexpr (std::is_invocable_v<decltype(Method), C*, const std::any&>)
            std::invoke(Method, object, payload);
        else
            std::invoke(Method, object);
    }

    static void CallFunction(void* target, const std::any& payload) {
        (*static_cast<const Function*>(target))(payload);
    }

    void* m_target = nullptr;
    Thunk m_thunk = nullptr;
    // Owns a wrapped callable; shared so that copies made for a post allocate nothing.
    std::shared_ptr<Function> m_function;
};

} // namespace Quillfen
