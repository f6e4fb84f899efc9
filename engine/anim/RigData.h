#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/RigAnimation.h"
#include "engine/anim/RigPartPose.h"

namespace Engine {

// One part of a rig: a bone that may show one image at a time. Parts draw in the order the
// rig lists them (first behind); a part moves with its parent.
struct RigPartData {
    std::string Name;
    int Parent = -1; // index into the rig's parts; -1 hangs from the rig's own node
    RigPartPose Setup;
};

// A skin: the sprite resource path of every image of the rig (indexed like RigData::Images);
// an empty path shows nothing.
struct RigSkin {
    std::string Name;
    std::vector<std::string> ImagePaths;
};

// A loaded rig file, immutable and shared by every renderer that shows it. Positions are in
// world units (the file's pixels divided by its pixels per unit). Names are looked up once
// by the callers that take them, so playback works on indices.
//
// Loaded through Resources as "<path>.rig.json"; see RigFile for the format.
class RigData {
  public:
    static constexpr std::string_view FILE_EXTENSION = ".rig.json";

    std::vector<RigPartData> Parts;
    // Part indices with every parent before its children: the order to compose transforms.
    std::vector<int> EvaluationOrder;
    std::vector<std::string> Images;
    // At least one; the first is the default.
    std::vector<RigSkin> Skins;
    std::vector<RigAnimation> Animations;

    // Index of the named item, or -1.
    int FindPart(std::string_view name) const;
    int FindImage(std::string_view name) const;
    int FindSkin(std::string_view name) const;
    int FindAnimation(std::string_view name) const;

    // Seconds of one play of the named animation; 0 when the rig has no such animation.
    float AnimationDuration(std::string_view name) const;

    // The loader Resources uses for rigs.
    static std::shared_ptr<const RigData> Load(const std::filesystem::path& file, std::string_view path,
                                               std::string& error);
};

} // namespace Engine
