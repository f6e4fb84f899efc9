#pragma once
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// A region with a catalogue variant of its own: ID is the variant's suffix.
struct RegionDataModel {
    std::string ID;
    std::vector<std::string> ListCountry;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("ListCountry", ListCountry);
    }
};

} // namespace Quillfen::Purrvale
