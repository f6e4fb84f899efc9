/*
 * Opens an Ogg Vorbis file just long enough to ask for its playing time, reporting failure as an
 * empty result plus a message.
 */
#include "tools/chart/AudioLength.h"

#include <vorbis/vorbisfile.h>

namespace Quillfen::Purrvale::Tools {

std::optional<double> OggSeconds(const std::string& path, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "cannot open " + path + " as Ogg Vorbis";
        return std::nullopt;
    }
    // Link -1 asks for the total over all chained streams.
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (seconds < 0.0) {
        error = "cannot tell the length of " + path;
        return std::nullopt;
    }
    return seconds;
}

} // namespace Quillfen::Purrvale::Tools
