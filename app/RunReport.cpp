/*
 * Turns the report into JSON with a closing newline and writes it through AtomicFile.
 */
#include "app/RunReport.h"

#include "engine/core/Json.h"
#include "engine/io/AtomicFile.h"

namespace Quillfen {

bool RunReport::Write(const std::filesystem::path& file) const {
    return Engine::AtomicFile::Write(file, Engine::ToJson(*this, true) + "\n");
}

} // namespace Quillfen
