#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/RigData.h"
#include "engine/core/Math.h"

namespace Engine {

// One rig as it stands now: the pose of every part and the skin it wears. The pose keeps
// what was last set until something changes it: an animation changes only what it keys,
// and SetToSetupPose and SetSlotsToSetupPose put parts back as the rig file lays them out.
// Its buffers are sized when the rig is set, so posing never allocates.
class Skeleton {
  public:
    // Shows `data` in its set-up pose and default skin; null leaves the skeleton empty.
    void Reset(std::shared_ptr<const RigData> data);
    const std::shared_ptr<const RigData>& Data() const { return m_data; }

    std::span<RigPartPose> Pose() { return m_pose; }
    std::span<const RigPartPose> Pose() const { return m_pose; }

    // Every part's transform, tint and image as laid out in the rig.
    void SetToSetupPose();
    // Only tints and images: the parts' "slots", which an animation may have left changed.
    void SetSlotsToSetupPose();

    // Returns false, keeping the skin it wears, when the rig has no skin of that name.
    bool SetSkin(std::string_view name);
    // Null while the skeleton is empty.
    const RigSkin* Skin() const;
    // The sprite resource path a part shows under the current skin; empty when it shows none.
    std::string_view ShownImagePath(int part) const;

    // Composes each part's transform with its parents', relative to the rig's own node.
    void UpdateWorld();
    const Affine2& World(int part) const { return m_world[part]; }

  private:
    std::shared_ptr<const RigData> m_data;
    std::vector<RigPartPose> m_pose;
    std::vector<Affine2> m_world;
    int m_skin = 0;
};

} // namespace Engine
