#pragma once
#include <string>
#include <vector>

#include "game/records/RegionDataModel.h"

namespace Quillfen::Purrvale {

// The countries and regions that have a catalogue variant of their own, from the remote
// setting of the same name: {"ListCountry":["US"],"ListRegion":[{"ID":"EU","ListCountry":["DE","FR"]}]}.
struct LocalizeSupport {
    std::vector<std::string> ListCountry;
    std::vector<RegionDataModel> ListRegion;

    template <class V> void Reflect(V& v) {
        v("ListCountry", ListCountry);
        v("ListRegion", ListRegion);
    }
};

} // namespace Quillfen::Purrvale
