/*
 * Shows a rig in the scene by giving each part a node with a sprite renderer. SetRig rebuilds the
 * skeleton, sprites and nodes; after that LateUpdate advances the track and ApplyToNodes copies
 * the skeleton's pose to the nodes. Part nodes, rig parts and poses share one index, as do sprites
 * and rig images, so these lists have to be rebuilt together.
 */
#include "engine/anim/RigRenderer.h"

#include <cmath>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/RigAnimation.h"
#include "engine/anim/WarnOnce.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void RigRenderer::OnPrefabLoaded(ComponentLoadContext& context) {
    m_prefabRig = context.Load<RigData>(m_rigPath, "rig");
}

// A rig set before this call is kept. The rig must come first, since SetRig clears the track and
// the skin and animation are looked up by name in it.
void RigRenderer::Awake() {
    if (!Rig()) {
        if (!m_prefabRig && !m_rigPath.empty()) {
            RegisterAnimTypes();
            m_prefabRig = Resources::Load<RigData>(m_rigPath);
        }
        SetRig(std::move(m_prefabRig));
    }
    if (!m_skinName.empty())
        SetSkin(m_skinName);
    if (!m_animationName.empty())
        SetAnimation(m_animationName, m_loop);
    Refresh();
}

void RigRenderer::SetRig(std::shared_ptr<const RigData> rig) {
    RegisterAnimTypes();
    for (const PartView& part : m_parts) {
        part.PartNode->SetActive(false);
        Node::Destroy(part.PartNode);
    }
    m_parts.clear();
    m_track.Clear();
    // The steps below read the rig and skin from the skeleton, so it has to be reset before them.
    m_skeleton.Reset(std::move(rig));
    LoadSkinSprites();
    BuildPartNodes();
    Refresh();
}

void RigRenderer::BuildPartNodes() {
    if (!Rig())
        return;
    m_parts.reserve(Rig()->Parts.size());
    // Nodes hang directly from the rig's node, not from their parent part's. ApplyToNodes writes
    // transforms that already include the parents, and nesting would apply those twice.
    for (const RigPartData& part : Rig()->Parts) {
        Node* node = Node::Create(part.Name, GetNode());
        auto* renderer = node->AddComponent<SpriteRenderer>();
        // The world's sprite pass skips disabled renderers; the canvas draws them itself.
        renderer->SetEnabled(!m_inCanvas);
        m_parts.push_back({node, renderer, NO_IMAGE_SHOWN});
    }
}

void RigRenderer::LoadSkinSprites() {
    // An empty path still adds a null entry, which keeps sprite positions equal to image indices.
    m_sprites.clear();
    if (const RigSkin* skin = m_skeleton.Skin())
        for (const std::string& path : skin->ImagePaths)
            m_sprites.push_back(path.empty() ? nullptr : Resources::Load<Sprite>(path));
    // After a skin change the same index stands for another sprite, so forgetting what was shown
    // makes ApplyToNodes set it again.
    for (PartView& part : m_parts)
        part.ShownImage = NO_IMAGE_SHOWN;
}

std::string RigRenderer::RigName() const {
    return "rig on '" + GetNode()->Path() + "'" + (m_rigPath.empty() ? "" : " (" + m_rigPath + ")");
}

bool RigRenderer::SetAnimation(std::string_view name, bool loop) {
    if (!m_track.SetAnimation(name, loop)) {
        WarnOnce(RigName() + ": no animation '" + std::string(name) + "'");
        return false;
    }
    m_startFrame = Time::FrameCount();
    return true;
}

bool RigRenderer::AddAnimation(std::string_view name, bool loop) {
    // Has to be read before the call below changes the track. An animation queued behind a running
    // one must not reset the start frame, or the running one would stand still for a frame.
    const bool startsNow = !m_track.Current() || m_track.IsComplete();
    if (!m_track.AddAnimation(name, loop)) {
        WarnOnce(RigName() + ": no animation '" + std::string(name) + "'");
        return false;
    }
    if (startsNow)
        m_startFrame = Time::FrameCount();
    return true;
}

std::string_view RigRenderer::CurrentAnimation() const {
    const RigAnimation* current = m_track.Current();
    return current ? std::string_view(current->Name) : std::string_view{};
}

float RigRenderer::AnimationDuration(std::string_view name) const {
    return Rig() ? Rig()->AnimationDuration(name) : 0.0f;
}

bool RigRenderer::SetSkin(std::string_view name) {
    if (!m_skeleton.SetSkin(name)) {
        WarnOnce(RigName() + ": no skin '" + std::string(name) + "'");
        return false;
    }
    LoadSkinSprites();
    return true;
}

std::string_view RigRenderer::Skin() const {
    const RigSkin* skin = m_skeleton.Skin();
    return skin ? std::string_view(skin->Name) : std::string_view{};
}

// Poses the nodes without advancing time, so a change shows before the next LateUpdate.
void RigRenderer::Refresh() {
    m_track.Apply();
    ApplyToNodes();
}

void RigRenderer::LateUpdate() {
    // An animation started this frame shows its first frame before time moves it on.
    const double delta = m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A delta of 0.016 at time scale 2 advances the track by 0.032 seconds.
    m_track.Update(m_startFrame == Time::FrameCount() ? 0.0f : static_cast<float>(delta * m_timeScale));
    ApplyToNodes();
}

void RigRenderer::ApplyToNodes() {
    m_skeleton.UpdateWorld();
    const auto pose = m_skeleton.Pose();
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        PartView& part = m_parts[i];
        // A node has no shear, so a part under a parent scaled unevenly and turned keeps
        // its scale along its own axes.
        const Affine2& world = m_skeleton.World(static_cast<int>(i));
        const float scaleX = world.Scale().x;
        // Dividing the determinant by scaleX keeps the sign of a mirrored part: -6 / 2 gives -3,
        // where a plain length would lose the flip. A scaleX of 0 would divide by zero, hence the
        // fallback.
        const float scaleY = scaleX > 0 ? (world.a * world.d - world.b * world.c) / scaleX : world.Scale().y;
        part.PartNode->SetLocalPosition({world.tx, world.ty, 0});
        part.PartNode->SetLocalRotation(world.RotationDeg());
        part.PartNode->SetLocalScale({scaleX, scaleY, 1});

        const int image = pose[i].Image;
        if (image != part.ShownImage) {
            part.Renderer->SetSprite(image >= 0 ? m_sprites[image] : nullptr);
            part.ShownImage = image;
        }
        // The renderer's colour multiplies each part's tint, so 0.5 alpha on both draws at 0.25.
        part.Renderer->SetColor(Multiply(m_color, pose[i].Tint));
        part.Renderer->SetSortingOrder(m_sortingOrder);
    }
}

void RigRenderer::Draw(RenderDevice& device, const Affine2& rigToScreen) const {
    if (!IsActiveAndEnabled())
        return;
    // The part renderers place themselves by their world transform, which is the rig node's
    // followed by the part's own; undoing the first leaves the caller's placement.
    const Affine2 worldToScreen = rigToScreen * GetNode()->WorldMatrix().Inverse();
    // List order puts the first part furthest back. The test is on the node, because in a canvas
    // the part renderers themselves are disabled.
    for (const PartView& part : m_parts)
        if (part.PartNode->ActiveInHierarchy())
            part.Renderer->Draw(device, worldToScreen);
}

} // namespace Engine
