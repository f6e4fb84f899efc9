#pragma once

namespace Quillfen {

// Registers the component types of this folder under the type names prefab and scene files
// use. RegisterComponentTypes runs it with every other folder's.
void RegisterReviewTypes();

} // namespace Quillfen
