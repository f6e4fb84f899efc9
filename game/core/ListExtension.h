#pragma once
#include <cstddef>
#include <optional>
#include <vector>

// Stack operations on a list whose index 0 is the top: the last pushed item pops first.
namespace Quillfen::ListExtension {

template <class T> void Push(std::vector<T>& list, T item) {
    list.insert(list.begin(), std::move(item));
}

// Removes and returns the item at `index`; nothing when there is no such item, so popping
// an empty stack is harmless.
template <class T> std::optional<T> Pop(std::vector<T>& list, std::size_t index = 0) {
    if (index >= list.size())
        return std::nullopt;
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

} // namespace Quillfen::ListExtension
