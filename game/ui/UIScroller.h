#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// Page buttons for a strip of items: previous and next slide the strip's scrollbar by one
// page (the items visible at once, as a share of all of them), and each button is disabled
// while the strip rests against its end.
//
// Prefab fields: "m_scrollbar" (a node with a Scrollbar), "m_viewCount" (items visible at
// once), "m_btnPrev", "m_btnNext" (nodes with a Button), "m_scrollDuration" (seconds per page).
class UIScroller : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIScroller";
    static constexpr float STOP_DISTANCE = 0.05f;
    static constexpr int DEFAULT_VIEW_COUNT = 3;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_scrollbar", m_scrollbar);
        v("m_viewCount", m_viewCount);
        v("m_btnPrev", m_btnPrev);
        v("m_btnNext", m_btnNext);
        v("m_scrollDuration", m_scrollDuration);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // A strip of `amountItem` items. A strip that fits in one page (none at all included) has
    // a page of the whole strip and nowhere to scroll.
    void Setup(int amountItem);
    void OnClickPrev();
    void OnClickNext();
    // Slides the scrollbar to `target` (clamped to 0…1), taking m_scrollDuration per page.
    void ScrollTo(float target);

    float ScrollUnit() const { return m_scrollUnit; }
    float Value() const;

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    void OnScrollChanged(float value);

    Engine::NodeRef m_scrollbar;
    int m_viewCount = DEFAULT_VIEW_COUNT;
    Engine::NodeRef m_btnPrev;
    Engine::NodeRef m_btnNext;
    float m_scrollDuration = 0.3f;
    float m_scrollUnit = 1;
    int m_amountItem = 0;
    Engine::Tween m_scroll;
};

} // namespace Quillfen::Purrvale::UI
