#pragma once
#include <string_view>

#include "engine/core/Node.h"
#include "game/ui/UIPopUpNotification.h"

namespace Quillfen::Purrvale::UI {

// The board for files dropped onto the window: while they import it shows a progress bar
// under a line saying what is in hand, and then what came in and what was refused. Its OK
// button closes it at either step; an import goes on without it. Title and text shrink to
// fit their boxes, whatever the language and however long the report.
//
// Prefab fields: those of UIPopUpNotification, "m_objProgress" (the bar, shown only while
// importing) and "m_imgProgressFill" (a node with a filled Image).
class UIPopUpImport : public UIPopUpNotification {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpImport";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUpNotification::Reflect(v);
        v("m_objProgress", m_objProgress);
        v("m_imgProgressFill", m_imgProgressFill);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The import is running: a title, the line under it, and the bar at `fraction` (0…1).
    void ShowProgress(std::string_view title, std::string_view line, float fraction);
    // The import is over: its title and report, without the bar.
    void ShowResult(std::string_view title, std::string_view text);
    bool IsShowingProgress() const;
    float ShownFraction() const;

  private:
    // Shrinks the title and the text to their boxes.
    void Fit();

    Engine::NodeRef m_objProgress;
    Engine::NodeRef m_imgProgressFill;
    // The sizes the prefab gave the title and the text, taken on first use.
    float m_titleFontSize = 0.0f;
    float m_descriptionFontSize = 0.0f;
};

} // namespace Quillfen::Purrvale::UI
