/*
 * Answers name lookups on a loaded rig and loads one from disk. The lookups share a linear search
 * that yields an index into the matching list, and loading reads the whole file as text before
 * RigFile turns it into a rig.
 */
#include "engine/anim/RigData.h"

#include <algorithm>

#include "engine/anim/RigFile.h"
#include "engine/io/WholeFile.h"

namespace Engine {
namespace {

// The first match wins, and its distance from the start is the index. `nameOf` lets the same
// search serve plain strings and named records.
template <class Items, class NameOf> int IndexOf(const Items& items, std::string_view name, NameOf nameOf) {
    auto it =
        std::find_if(items.begin(), items.end(), [&](const auto& item) { return nameOf(item) == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace

int RigData::FindPart(std::string_view name) const {
    return IndexOf(Parts, name, [](const RigPartData& p) -> const std::string& { return p.Name; });
}

int RigData::FindImage(std::string_view name) const {
    return IndexOf(Images, name, [](const std::string& image) -> const std::string& { return image; });
}

int RigData::FindSkin(std::string_view name) const {
    return IndexOf(Skins, name, [](const RigSkin& s) -> const std::string& { return s.Name; });
}

int RigData::FindAnimation(std::string_view name) const {
    return IndexOf(Animations, name, [](const RigAnimation& a) -> const std::string& { return a.Name; });
}

float RigData::AnimationDuration(std::string_view name) const {
    const int index = FindAnimation(name);
    // The check must come before the access, as -1 is no valid index.
    return index < 0 ? 0.0f : Animations[index].Duration;
}

std::shared_ptr<const RigData> RigData::Load(const std::filesystem::path& file, std::string_view,
                                             std::string& error) {
    std::string text;
    if (!WholeFile::Read(file, text, error))
        return nullptr;
    return RigFile::Read(text, error);
}

} // namespace Engine
