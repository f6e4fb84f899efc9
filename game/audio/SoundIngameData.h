#pragma once
#include <string>

namespace Quillfen::Purrvale {

// One emitter pool of a scene's in-game sounds: the event it plays, how many emitters are
// made with the scene, and whether the pool may grow when all of them are busy.
struct SoundIngameData {
    std::string Event;
    int NumberPreload = 0;
    bool AllowInstantiateMore = true;

    template <class V> void Reflect(V& v) {
        v("Event", Event);
        v("NumberPreload", NumberPreload);
        v("AllowInstantiateMore", AllowInstantiateMore);
    }
};

} // namespace Quillfen::Purrvale
