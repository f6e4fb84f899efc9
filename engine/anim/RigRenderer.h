#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Fadeable.h"
#include "engine/anim/RigTrack.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Engine {

class ComponentLoadContext;
class Node;
class RenderDevice;
class SpriteRenderer;

// Shows a rig on its node and plays its animations on track 0. It makes one child node with
// a SpriteRenderer per part, named after the part and in the rig's draw order, so the rig
// sorts with the world's other sprites by its one sorting order and draws its parts back to
// front. Each frame, after every Update and the tweens, it advances the track and puts the
// pose on those nodes (all buffers are made with the rig, so a frame allocates nothing).
//
// Prefab fields: "rig" (resource path of a ".rig.json" file), "skin" (empty: the rig's
// first), "animation" and "loop" (played from the start; empty plays nothing), "timeScale",
// "unscaledTime" (keeps playing while the game's time scale is 0), "color" (tint of the whole
// rig, alpha included), "sortingOrder", "canvas".
//
// A canvas rig's parts are left out of the world's sprite pass; the UI element that shows it
// draws it in the canvas's pass, in its place among the other UI elements, through Draw.
//
// Bad data never stops the game: a rig that does not load shows nothing, and an unknown
// animation or skin is logged once and leaves the rig as it was.
class RigRenderer final : public Behaviour, public Fadeable {
  public:
    template <class V> void Reflect(V& v) {
        v("rig", m_rigPath);
        v("skin", m_skinName);
        v("animation", m_animationName);
        v("loop", m_loop);
        v("timeScale", m_timeScale);
        v("unscaledTime", m_unscaledTime);
        v("color", m_color);
        v("sortingOrder", m_sortingOrder);
        v("canvas", m_inCanvas);
    }
    const char* TypeName() const override { return "RigRenderer"; }
    void OnPrefabLoaded(ComponentLoadContext& context);

    // Shows another rig (null: nothing) in its set-up pose, default skin and no animation.
    void SetRig(std::shared_ptr<const RigData> rig);
    const std::shared_ptr<const RigData>& Rig() const { return m_skeleton.Data(); }
    const Skeleton& GetSkeleton() const { return m_skeleton; }

    // Track 0. An unknown name is logged once and returns false; what plays goes on.
    bool SetAnimation(std::string_view name, bool loop);
    bool AddAnimation(std::string_view name, bool loop);
    // Stops the track; the pose stays where it is.
    void ClearAnimation() { m_track.Clear(); }
    // Empty when nothing plays.
    std::string_view CurrentAnimation() const;
    // From the rig data; 0 for an animation the rig does not have.
    float AnimationDuration(std::string_view name) const;
    // The animation's name for each loop a looping animation finishes and once when a
    // non-looping one ends.
    RigTrack::CompletedSignal& Completed() { return m_track.Completed(); }

    // An unknown skin is logged once and returns false, keeping the skin worn.
    bool SetSkin(std::string_view name);
    std::string_view Skin() const;
    void SetToSetupPose() { m_skeleton.SetToSetupPose(); }
    void SetSlotsToSetupPose() { m_skeleton.SetSlotsToSetupPose(); }
    // Puts the current pose on the part nodes now instead of at the end of the frame, as
    // after a skin change that must show in this frame.
    void Refresh();

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float Alpha() const override { return m_color.a; }
    void SetAlpha(float alpha) override { m_color.a = alpha; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    bool InCanvas() const { return m_inCanvas; }
    // Draws the parts back to front, `rigToScreen` taking the rig's own space (its node's
    // local units) to screen pixels: for a UI element, its rectangle's placement on screen
    // scaled by the canvas units one rig unit should take. Only canvas rigs need it.
    void Draw(RenderDevice& device, const Affine2& rigToScreen) const;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct PartView {
        Node* PartNode;
        SpriteRenderer* Renderer;
        int ShownImage;
    };
    static constexpr int NO_IMAGE_SHOWN = -2; // the part's sprite must be set on the next pose

    void BuildPartNodes();
    void LoadSkinSprites();
    void ApplyToNodes();
    std::string RigName() const;

    std::string m_rigPath;
    std::string m_skinName;
    std::string m_animationName;
    bool m_loop = true;
    float m_timeScale = 1;
    bool m_unscaledTime = false;
    Color m_color = Color::White();
    int m_sortingOrder = 0;
    bool m_inCanvas = false;

    std::shared_ptr<const RigData> m_prefabRig; // loaded with the prefab, shown from Awake on
    Skeleton m_skeleton;
    RigTrack m_track{m_skeleton};
    std::vector<PartView> m_parts;
    std::vector<std::shared_ptr<const Sprite>> m_sprites; // the skin's sprite of each image
    std::int64_t m_startFrame = -1;                       // the frame the track last started in
};

} // namespace Engine
