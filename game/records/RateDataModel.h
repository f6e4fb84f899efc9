#pragma once
#include <string>

namespace Quillfen::Purrvale {

// A review the player wrote in the rate popup; DateString is "yyyyMMdd".
struct RateDataModel {
    int Star = 0;
    std::string ContentReview;
    std::string DateString;

    template <class V> void Reflect(V& v) {
        v("Star", Star);
        v("ContentReview", ContentReview);
        v("DateString", DateString);
    }
};

} // namespace Quillfen::Purrvale
