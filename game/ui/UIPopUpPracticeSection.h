#pragma once
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/records/PracticeSection.h"
#include "game/records/SongDataModel.h"
#include "game/ui/PracticeSectionPicker.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// Choosing what to practise of a song: a strip of bars showing how busy the chart is along
// the song, two handles that mark the section's start and end (dragged, or focused and moved
// with left and right), the section's times, a speed stepper, and Start, which starts the
// practice run. The strip is read from the chart the player has; a song not downloaded yet
// is loaded first, its progress shown, and a song that cannot be loaded says so and offers
// no Start. The section last practised on a song this session is offered again; nothing of
// it is saved, as practice leaves the player's files as they were.
//
// Prefab fields: those of UIPopUp, "m_txtTitle", "m_txtSongName", "m_txtSection", "m_txtSpeed",
// "m_txtStatus", "m_txtStart" (Text), "m_strip" (the strip's rectangle; its handles are laid
// along it), "m_bars" (a node whose children are the density bars, laid left to right),
// "m_selection" (the band over the chosen section), "m_handleStart", "m_handleEnd" (nodes
// with a UIPracticeHandle and a Button), "m_btnSlower", "m_btnFaster", "m_btnStart"
// (Button), "m_objLoading" (shown while the song loads) and "m_imgLoadingFill" (a filled
// Image, the progress).
class UIPopUpPracticeSection : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpPracticeSection";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_Practice";
    // A bar of an empty slice keeps this much height, so the strip reads as a strip.
    static constexpr float MIN_BAR_HEIGHT = 0.06f;
    static constexpr Engine::Color BAR_IN_SECTION = Engine::Color::Hex(0xF28CAD);
    static constexpr Engine::Color BAR_OUTSIDE = Engine::Color::Hex(0xD9C7B8);
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_txtTitle", m_txtTitle);
        v("m_txtSongName", m_txtSongName);
        v("m_txtSection", m_txtSection);
        v("m_txtSpeed", m_txtSpeed);
        v("m_txtStatus", m_txtStatus);
        v("m_txtStart", m_txtStart);
        v("m_strip", m_strip);
        v("m_bars", m_bars);
        v("m_selection", m_selection);
        v("m_handleStart", m_handleStart);
        v("m_handleEnd", m_handleEnd);
        v("m_btnSlower", m_btnSlower);
        v("m_btnFaster", m_btnFaster);
        v("m_btnStart", m_btnStart);
        v("m_objLoading", m_objLoading);
        v("m_imgLoadingFill", m_imgLoadingFill);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the picker for `song` over the current screen; null when there is no popup layer.
    static UIPopUpPracticeSection* Open(const SongDataModel& song);

    // Shows `song`: its chart's strip when the player has the chart, else loads it.
    void SetUp(const SongDataModel& song);
    // Starts the practice run of the chosen section and speed; nothing until the chart is in.
    void OnButtonStart();

    const PracticeSectionPicker& Picker() const { return m_picker; }
    PracticeSectionPicker& Picker() { return m_picker; }
    bool IsReady() const { return m_ready; }
    // Redraws the handles, the band and the texts after the picker changed.
    void ShowSection();

    // What was practised last on each song this session.
    static std::optional<PracticeSection> LastSection(int songID);
    static void ForgetLastSections();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowChart(const std::vector<EventNoteData>& events, float lengthSeconds);
    void ShowStatus(const std::string& text, bool loading);
    void DragHandle(PracticeSectionPicker::Handle handle, float screenX);
    void StepHandle(PracticeSectionPicker::Handle handle, int direction);
    void StepSpeed(int direction);
    void OnLoadSongSuccess(const std::any& sender);
    void OnLoadSongFailed(const std::any& sender);
    void StopWaiting();

    Engine::NodeRef m_txtTitle;
    Engine::NodeRef m_txtSongName;
    Engine::NodeRef m_txtSection;
    Engine::NodeRef m_txtSpeed;
    Engine::NodeRef m_txtStatus;
    Engine::NodeRef m_txtStart;
    Engine::NodeRef m_strip;
    Engine::NodeRef m_bars;
    Engine::NodeRef m_selection;
    Engine::NodeRef m_handleStart;
    Engine::NodeRef m_handleEnd;
    Engine::NodeRef m_btnSlower;
    Engine::NodeRef m_btnFaster;
    Engine::NodeRef m_btnStart;
    Engine::NodeRef m_objLoading;
    Engine::NodeRef m_imgLoadingFill;

    std::optional<SongDataModel> m_song;
    PracticeSectionPicker m_picker;
    bool m_ready = false;
    bool m_waitingForLoad = false;
    std::shared_ptr<float> m_loadProgress;
    int m_shownPercent = 0;

    static std::map<int, PracticeSection> s_lastSections;
};

} // namespace Quillfen::Purrvale::UI
