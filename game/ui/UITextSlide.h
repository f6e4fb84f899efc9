#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace Quillfen::Purrvale::UI {

// A marquee that stands in for a label whose text is too long for it: two copies of the text
// scroll left together, one `m_spacing` behind the other, and each time a copy is back at the
// label's place they stop for STOP_TIME seconds. The label itself is hidden while the marquee
// shows and comes back when it stops. Its node should clip (RectMask) to the label's area.
//
// Prefab fields: "m_txts" (@references to the two nodes with a Text, placed from their left
// edge), "m_spacing", "m_slideSpeed" (units per second).
class UITextSlide : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UITextSlide";
    static constexpr float STOP_TIME = 1.5f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_txts", m_txts);
        v("m_spacing", m_spacing);
        v("m_slideSpeed", m_slideSpeed);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Shows `value` sliding in place of `text`; when it fits the label the marquee hides
    // itself instead and the label stays.
    void StartSlide(Engine::Text* text, std::string_view value);
    // The label shows again and the marquee stands still.
    void StopSlide();

    bool IsSliding() const { return m_isSliding; }
    // Whether the marquee stands in for a label now.
    bool IsStandingIn() const { return static_cast<bool>(m_text); }
    float PreferredWidthOfPass() const { return m_preferredWidth; }
    // The x of the copy leading (0) or following (1) now.
    float CopyX(int role) const;

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    Engine::RectTransform* Rect(int index) const;
    Engine::Text* Copy(int index) const;
    void ShowLabel(bool show);
    void CancelPause();
    Engine::Routine PauseThenSwap();

    std::vector<Engine::NodeRef> m_txts;
    float m_spacing = 150;
    float m_slideSpeed = 66;

    float m_preferredWidth = 0;
    std::array<int, 2> m_indexRects{0, 1};
    std::array<Engine::Vec2, 2> m_targetPositions{};
    Engine::NodeRef m_text;
    bool m_isSliding = false;
    Engine::RoutineHandle m_pause;
};

} // namespace Quillfen::Purrvale::UI
