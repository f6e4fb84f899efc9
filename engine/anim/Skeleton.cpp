/*
 * Holds a pose per part and turns the poses into transforms relative to the rig. A pose change
 * reaches those transforms only when UpdateWorld runs, so that call must come before World is
 * read. An empty skeleton has no pose entries, which keeps the set-up loops from touching null
 * data.
 */
#include "engine/anim/Skeleton.h"

namespace Engine {

void Skeleton::Reset(std::shared_ptr<const RigData> data) {
    m_data = std::move(data);
    // The old index could lie outside the new rig's skins. Skin indexes with it unchecked, so a
    // rig needs at least one skin.
    m_skin = 0;
    const std::size_t parts = m_data ? m_data->Parts.size() : 0;
    m_pose.assign(parts, {});
    m_world.assign(parts, {});
    SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
    for (std::size_t i = 0; i < m_pose.size(); ++i)
        m_pose[i] = m_data->Parts[i].Setup;
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < m_pose.size(); ++i) {
        m_pose[i].Tint = m_data->Parts[i].Setup.Tint;
        m_pose[i].Image = m_data->Parts[i].Setup.Image;
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const int skin = m_data ? m_data->FindSkin(name) : -1;
    if (skin < 0)
        return false;
    m_skin = skin;
    return true;
}

const RigSkin* Skeleton::Skin() const {
    return m_data ? &m_data->Skins[m_skin] : nullptr;
}

std::string_view Skeleton::ShownImagePath(int part) const {
    const int image = m_pose[part].Image;
    return image < 0 ? std::string_view{} : std::string_view(m_data->Skins[m_skin].ImagePaths[image]);
}

void Skeleton::UpdateWorld() {
    if (!m_data)
        return;
    // The order must put a parent before its children, since a child reads its parent's finished
    // transform: with no rotation or scale, a child at x 5 under a root at x 10 lands at 15.
    for (int part : m_data->EvaluationOrder) {
        const RigPartPose& pose = m_pose[part];
        const Affine2 local = Affine2::Compose(pose.Position, pose.Rotation, {pose.Scale.x, pose.Scale.y, 1});
        const int parent = m_data->Parts[part].Parent;
        m_world[part] = parent < 0 ? local : m_world[parent] * local;
    }
}

} // namespace Engine
