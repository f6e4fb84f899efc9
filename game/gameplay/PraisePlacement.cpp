/*
 * Pushes text nodes down until their tops clear the lowest edge found under a list of HUD nodes.
 * Start remembers where the scene put the texts and places them once; LateUpdate places them again
 * when the screen's width, height or safe top differs from the last placing. Measuring is done in
 * screen pixels and moving in canvas units, so the canvas scale factor links the two.
 */
#include "game/gameplay/PraisePlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

Engine::RectTransform* RectOf(const Engine::NodeRef& ref) {
    Engine::Node* node = ref.Get();
    return node ? node->GetComponent<Engine::RectTransform>() : nullptr;
}

// The lowest bottom edge on screen of a node's rectangle and of every rectangle under it.
void LowestBottom(const Engine::Node& node, float& bottom) {
    if (const auto* rect = node.GetComponent<Engine::RectTransform>()) {
        const Engine::RectF box = rect->ScreenRect();
        if (!box.Empty())
            bottom = std::max(bottom, box.Bottom());
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        LowestBottom(*node.Child(i), bottom);
}

} // namespace

void PraisePlacement::Start() {
    m_scenePositions.clear();
    for (const Engine::NodeRef& text : m_texts) {
        const Engine::RectTransform* rect = RectOf(text);
        // A text without a rectangle still takes a slot, because Place pairs texts with positions
        // by index.
        m_scenePositions.push_back(rect ? rect->AnchoredPosition() : Engine::Vec2{});
    }
    m_started = true;
    Place();
}

void PraisePlacement::LateUpdate() {
    // Held back until Start has the scene positions: without them Place would move nothing yet
    // note the size as placed.
    if (m_started &&
        (Engine::Screen::Width() != m_placedForWidth || Engine::Screen::Height() != m_placedForHeight ||
         Engine::Screen::SafeArea().Y != m_placedForSafeTop))
        Place();
}

float PraisePlacement::HudBottom() const {
    float bottom = 0;
    for (const Engine::NodeRef& element : m_keepClearOf)
        if (const Engine::Node* node = element.Get())
            LowestBottom(*node, bottom);
    return bottom;
}

void PraisePlacement::Place() {
    m_placedForWidth = Engine::Screen::Width();
    m_placedForHeight = Engine::Screen::Height();
    m_placedForSafeTop = Engine::Screen::SafeArea().Y;
    const float hudBottom = HudBottom();
    for (std::size_t i = 0; i < m_texts.size() && i < m_scenePositions.size(); ++i) {
        Engine::RectTransform* rect = RectOf(m_texts[i]);
        const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (!canvas || !(canvas->ScaleFactor() > 0))
            continue;
        // Back to the scene place before measuring, or an earlier lowering would count in `top`
        // and the text would stay low.
        rect->SetAnchoredPosition(m_scenePositions[i]);
        // Measured at its resting size: the text may be halfway through its pop.
        Engine::Node* node = rect->GetNode();
        const Engine::Vec3 scale = node->LocalScale();
        node->SetLocalScale(Engine::Vec3::One());
        const float top = rect->ScreenRect().Y;
        node->SetLocalScale(scale);
        const float clearLine = hudBottom + m_gap * canvas->ScaleFactor();
        // With the HUD ending at 300 px, a gap of 20 and a scale factor of 2, the clear line is
        // 340; a top at 280 is 60 px short, so y drops by 30 units.
        if (top < clearLine)
            rect->SetAnchoredPosition(
                {m_scenePositions[i].x, m_scenePositions[i].y - (clearLine - top) / canvas->ScaleFactor()});
    }
}

} // namespace Quillfen::Purrvale::Mewtune
