#pragma once

namespace Quillfen::Purrvale {

// Rewarded ads watched towards unlocking one skin or theme. The profile keeps a list of
// them as JSON text: [{"id":3,"viewedCount":1}].
struct ViewedAds {
    int id = 0;
    int viewedCount = 0;

    bool operator==(const ViewedAds&) const = default;

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("viewedCount", viewedCount);
    }
};

} // namespace Quillfen::Purrvale
