/*
 * Runs the screen on which a player picks a part of a song and a speed to practise. Open hands the
 * song to SetUp, which draws a chart already on the device at once, and otherwise starts a load
 * and waits for a success or failure event while Update shows the progress. Both routes end in
 * ShowChart or ShowStatus, which set m_ready, the flag the handles and Start depend on. Input goes
 * to m_picker, which holds the section and speed, and ShowSection redraws from it.
 */
#include "game/ui/UIPopUpPracticeSection.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/QFEventID.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/ui/ConnectClick.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPracticeHandle.h"

namespace Quillfen::Purrvale::UI {

// Shared by all instances, so it outlasts the popup. An entry is written when Start is pressed; a
// section moved and then abandoned is not remembered.
std::map<int, PracticeSection> UIPopUpPracticeSection::s_lastSections;

namespace {

using Handle = PracticeSectionPicker::Handle;

void SetText(const Engine::NodeRef& node, const std::string& text) {
    if (auto* label = ReferencedComponent<Engine::Text>(node))
        label->SetText(text);
}

void SetInteractable(const Engine::NodeRef& node, bool interactable) {
    if (auto* button = ReferencedComponent<Engine::Button>(node))
        button->SetInteractable(interactable);
}

// Stretches a node across a share of its parent's width, keeping its vertical anchors.
void SpanShare(Engine::Node* node, float from, float to) {
    // Equal shares put both anchors on one vertical line, which is how ShowSection places a
    // handle; different shares stretch the node, as for the selection band.
    auto* rect = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect)
        return;
    rect->SetAnchorMin({from, rect->AnchorMin().y});
    rect->SetAnchorMax({to, rect->AnchorMax().y});
}

// The seconds a chart plays to, with a second to let its last note ring.
float ChartLength(const std::vector<EventNoteData>& events) {
    // Both times are compared, so a note whose end is not after its start still counts. A last
    // note from 90 to 92.5 gives 93.5. An empty chart gives 0 and not 1, which ShowChart takes as
    // nothing to practise.
    float end = 0;
    for (const EventNoteData& event : events)
        end = std::max({end, event.StartTime, event.EndTime});
    return end > 0 ? end + 1.0f : 0.0f;
}

} // namespace

void UIPopUpPracticeSection::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    for (const auto& [field, name] : {std::pair{&m_txtTitle, "m_txtTitle"},
                                      {&m_txtSongName, "m_txtSongName"},
                                      {&m_txtSection, "m_txtSection"},
                                      {&m_txtSpeed, "m_txtSpeed"},
                                      {&m_txtStatus, "m_txtStatus"},
                                      {&m_txtStart, "m_txtStart"}})
        CheckReferencedComponent<Engine::Text>(*field, name, "Text", context);
    for (const auto& [field, name] : {std::pair{&m_btnSlower, "m_btnSlower"},
                                      {&m_btnFaster, "m_btnFaster"},
                                      {&m_btnStart, "m_btnStart"},
                                      {&m_handleStart, "m_handleStart"},
                                      {&m_handleEnd, "m_handleEnd"}})
        CheckReferencedComponent<Engine::Button>(*field, name, "Button", context);
    CheckReferencedComponent<UIPracticeHandle>(m_handleStart, "m_handleStart", "UIPracticeHandle", context);
    CheckReferencedComponent<UIPracticeHandle>(m_handleEnd, "m_handleEnd", "UIPracticeHandle", context);
    CheckReferencedComponent<Engine::RectTransform>(m_strip, "m_strip", "RectTransform", context);
    CheckReferencedComponent<Engine::Image>(m_imgLoadingFill, "m_imgLoadingFill", "Image", context);
    if (!m_strip || !m_bars || !m_handleStart || !m_handleEnd || !m_btnStart)
        context.Fail("the strip, its bars, both handles and the start button must be set");
}

UIPopUpPracticeSection* UIPopUpPracticeSection::Open(const SongDataModel& song) {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    if (!manager)
        return nullptr;
    // The manager reuses a popup of the same template, so this may be the instance that showed
    // another song; SetUp has to replace what that song left.
    auto* popup = manager->CreatePopUp<UIPopUpPracticeSection>(PATH, PopUpAppearType::ScaleSmallToBig);
    if (popup)
        popup->SetUp(song);
    return popup;
}

void UIPopUpPracticeSection::Awake() {
    UIPopUp::Awake();
    ConnectClick(m_btnSlower, [this] { StepSpeed(-1); });
    ConnectClick(m_btnFaster, [this] { StepSpeed(1); });
    ConnectClick(m_btnStart, [this] { OnButtonStart(); });
    for (const auto& entry : {std::pair{&m_handleStart, Handle::Start}, {&m_handleEnd, Handle::End}}) {
        const Handle handle = entry.second;
        if (auto* control = ReferencedComponent<UIPracticeHandle>(*entry.first)) {
            control->OnDragTo = [this, handle](float x) { DragHandle(handle, x); };
            control->OnStep = [this, handle](int direction) { StepHandle(handle, direction); };
        }
    }
    SetText(m_txtTitle, ScriptLocalization::PRACTICE());
    SetText(m_txtStart, ScriptLocalization::PRACTICE_START());
}

// While a song is still loading m_ready is false and no focus is set here; ShowChart sets it once
// Start can be pressed.
void UIPopUpPracticeSection::OnEnable() {
    UIPopUp::OnEnable();
    // Start is where a pad player lands; the close button stays a step away.
    if (Engine::Node* start = m_btnStart.Get(); start && m_ready)
        Engine::FocusNavigator::Focus(start, false);
}

void UIPopUpPracticeSection::OnDisable() {
    // Hiding the popup ends the wait but not the load, which nothing here cancels.
    StopWaiting();
    UIPopUp::OnDisable();
}

void UIPopUpPracticeSection::SetUp(const SongDataModel& song) {
    // Ends a wait left from an earlier song, so its listeners are gone before new ones are
    // registered.
    StopWaiting();
    m_song = song;
    m_ready = false;
    SetText(m_txtSongName, song.Name);
    SoundManager* sound = SoundManager::Instance();
    if (std::optional<SongMusicDataModel> chart = sound->ReadLocalChart(song, MusicGameID::Mewtune)) {
        ShowChart(chart->eventList, ChartLength(chart->eventList));
        return;
    }
    // Not on the device yet: the same load a song start makes, which downloads what is
    // missing and keeps it for the run that follows.
    m_waitingForLoad = true;
    // The download may outlive this screen, so its progress goes to a cell of its own.
    m_loadProgress = std::make_shared<float>(0.0f);
    ShowStatus(ScriptLocalization::PRACTICE_LOADING(0), true);
    // The listeners go in before the load starts, so a result reported during the call itself is
    // not missed.
    RegisterListener(this, QFEventID::LoadSongSuccess,
                     EventCallback::Bind<&UIPopUpPracticeSection::OnLoadSongSuccess>(this));
    RegisterListener(this, QFEventID::LoadSongFailed,
                     EventCallback::Bind<&UIPopUpPracticeSection::OnLoadSongFailed>(this));
    // A later SetUp that loads makes a new cell, so a late report from an earlier load writes to
    // the old one and cannot disturb the progress shown.
    sound->LoadSongMode(MusicGameID::Mewtune, &*m_song, [progress = m_loadProgress](float value) {
        *progress = std::clamp(value, 0.0f, 1.0f);
    });
}

void UIPopUpPracticeSection::Update() {
    if (!m_waitingForLoad || !m_loadProgress)
        return;
    // Cut down to whole percents, so 0.426 shows as 42; the label and the fill change together
    // when that number does.
    const int percent = static_cast<int>(*m_loadProgress * 100.0f);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    SetText(m_txtStatus, ScriptLocalization::PRACTICE_LOADING(percent));
    if (auto* fill = ReferencedComponent<Engine::Image>(m_imgLoadingFill))
        fill->SetFillAmount(*m_loadProgress);
}

void UIPopUpPracticeSection::StopWaiting() {
    // The flag pairs each removal with one registration, which lets SetUp and OnDisable call this
    // whether or not a load is pending.
    if (!m_waitingForLoad)
        return;
    m_waitingForLoad = false;
    RemoveListener(this, QFEventID::LoadSongSuccess,
                   EventCallback::Bind<&UIPopUpPracticeSection::OnLoadSongSuccess>(this));
    RemoveListener(this, QFEventID::LoadSongFailed,
                   EventCallback::Bind<&UIPopUpPracticeSection::OnLoadSongFailed>(this));
}

void UIPopUpPracticeSection::OnLoadSongSuccess(const std::any&) {
    if (!m_waitingForLoad)
        return;
    StopWaiting();
    SoundManager* sound = SoundManager::Instance();
    const std::vector<EventNoteData>& events = sound->SongMusicData.eventList;
    // The longer of the two is used, so the strip covers both notes and music: a sound of 95
    // seconds and a chart of 93.5 give 95. A chart without notes still gets a strip here if the
    // sound has a length.
    ShowChart(events, std::max(sound->SoundLength, ChartLength(events)));
}

void UIPopUpPracticeSection::OnLoadSongFailed(const std::any&) {
    if (!m_waitingForLoad)
        return;
    StopWaiting();
    ShowStatus(ScriptLocalization::PRACTICE_CANNOT_LOAD(), false);
}

// Serves both a load in progress and a song that cannot be shown; `loading` decides whether the
// progress node is visible. It undoes what ShowChart turns on, so a reused popup keeps no strip,
// handles or times of the earlier song.
void UIPopUpPracticeSection::ShowStatus(const std::string& text, bool loading) {
    m_ready = false;
    SetText(m_txtStatus, text);
    if (Engine::Node* status = m_txtStatus.Get())
        status->SetActive(true);
    if (Engine::Node* bars = m_bars.Get())
        bars->SetActive(false);
    if (Engine::Node* loadingNode = m_objLoading.Get())
        loadingNode->SetActive(loading);
    // Matches the 0 that SetUp puts in the text, so Update leaves the label alone until the load
    // reaches 1 percent.
    m_shownPercent = 0;
    if (auto* fill = ReferencedComponent<Engine::Image>(m_imgLoadingFill))
        fill->SetFillAmount(0.0f);
    for (const Engine::NodeRef* node : {&m_handleStart, &m_handleEnd, &m_selection})
        if (Engine::Node* n = node->Get())
            n->SetActive(false);
    SetText(m_txtSection, "");
    SetInteractable(m_btnStart, false);
}

void UIPopUpPracticeSection::ShowChart(const std::vector<EventNoteData>& events, float lengthSeconds) {
    m_ready = lengthSeconds > 0;
    if (!m_ready) {
        ShowStatus(ScriptLocalization::PRACTICE_CANNOT_LOAD(), false);
        return;
    }
    // Needs m_song, which SetUp has stored, and must come before ShowSection, which reads the
    // handle positions from the picker.
    m_picker.SetSong(lengthSeconds, LastSection(m_song->ID));
    if (Engine::Node* status = m_txtStatus.Get())
        status->SetActive(false);
    if (Engine::Node* loadingNode = m_objLoading.Get())
        loadingNode->SetActive(false);
    if (Engine::Node* bars = m_bars.Get()) {
        bars->SetActive(true);
        const int count = static_cast<int>(bars->ChildCount());
        const std::vector<float> density = PracticeSectionPicker::Density(events, lengthSeconds, count);
        for (int i = 0; i < count; ++i) {
            auto* rect = bars->Child(static_cast<std::size_t>(i))->GetComponent<Engine::RectTransform>();
            if (!rect)
                continue;
            // Scales the density into the room above the minimum: 0 gives 0.06, 0.5 gives 0.53 and
            // 1 gives the full height.
            const float height =
                MIN_BAR_HEIGHT + (1.0f - MIN_BAR_HEIGHT) * density[static_cast<std::size_t>(i)];
            // Each bar fills an equal slice of the width; with 40 bars, bar 10 spans 0.25 to
            // 0.275.
            rect->SetAnchorMin({static_cast<float>(i) / count, 0.0f});
            rect->SetAnchorMax({static_cast<float>(i + 1) / count, height});
        }
    }
    for (const Engine::NodeRef* node : {&m_handleStart, &m_handleEnd, &m_selection})
        if (Engine::Node* n = node->Get())
            n->SetActive(true);
    SetInteractable(m_btnStart, true);
    ShowSection();
    if (Engine::Node* start = m_btnStart.Get())
        Engine::FocusNavigator::Focus(start, false);
}

void UIPopUpPracticeSection::ShowSection() {
    SpanShare(m_handleStart.Get(), m_picker.Share(Handle::Start), m_picker.Share(Handle::Start));
    SpanShare(m_handleEnd.Get(), m_picker.Share(Handle::End), m_picker.Share(Handle::End));
    SpanShare(m_selection.Get(), m_picker.Share(Handle::Start), m_picker.Share(Handle::End));
    // Bars outside the section fade back, so the part to be played stands out.
    if (Engine::Node* bars = m_bars.Get()) {
        const std::size_t count = bars->ChildCount();
        for (std::size_t i = 0; i < count; ++i) {
            auto* bar = bars->Child(i)->GetComponent<Engine::Image>();
            if (!bar)
                continue;
            // A bar is judged by its middle, so one cut by a handle takes a single colour. With 40
            // bars and a section from 0.25 to 0.5, bars 10 to 19 are inside, their middles running
            // from 0.2625 to 0.4875.
            const float middle = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const bool inside =
                middle >= m_picker.Share(Handle::Start) && middle <= m_picker.Share(Handle::End);
            bar->SetColor(inside ? BAR_IN_SECTION : BAR_OUTSIDE);
        }
    }
    SetText(m_txtSection, PracticeSectionPicker::TimeLabel(m_picker.From()) + " \u2013 " +
                              PracticeSectionPicker::TimeLabel(m_picker.To()));
    SetText(m_txtSpeed, std::to_string(m_picker.SpeedPercent()) + " %");
    const int speed = m_picker.SpeedPercent();
    SetInteractable(m_btnSlower, speed > PracticeSectionPicker::SPEEDS.front());
    SetInteractable(m_btnFaster, speed < PracticeSectionPicker::SPEEDS.back());
}

void UIPopUpPracticeSection::DragHandle(Handle handle, float screenX) {
    auto* strip = ReferencedComponent<Engine::RectTransform>(m_strip);
    if (!m_ready || !strip)
        return;
    const Engine::RectF rect = strip->ScreenRect();
    // Written as a negation so that NaN is turned away along with zero and negative widths before
    // the division.
    if (!(rect.W > 0))
        return;
    // With the strip starting at 100 and 800 wide, a pointer at 300 becomes the share 0.25. A
    // pointer beyond the strip gives a share below 0 or above 1, which is passed on as it is.
    m_picker.MoveHandleToShare(handle, (screenX - rect.X) / rect.W);
    ShowSection();
}

void UIPopUpPracticeSection::StepHandle(Handle handle, int direction) {
    if (!m_ready)
        return;
    m_picker.NudgeHandle(handle, direction);
    ShowSection();
}

void UIPopUpPracticeSection::StepSpeed(int direction) {
    SoundManager::Instance()->PlayButtonSound();
    m_picker.StepSpeed(direction);
    ShowSection();
}

void UIPopUpPracticeSection::OnButtonStart() {
    if (!m_ready || !m_song)
        return;
    SoundManager::Instance()->PlayButtonSound();
    const PracticeSection section = m_picker.Section();
    s_lastSections[m_song->ID] = section;
    // A copy, so the run does not depend on the popup's own m_song once the popup has closed.
    const SongDataModel song = *m_song;
    // Closes without a sound, as the button sound has just been played.
    ClosePopUp(false);
    GameManager::Instance()->PlayPractice(song, section);
}

std::optional<PracticeSection> UIPopUpPracticeSection::LastSection(int songID) {
    const auto found = s_lastSections.find(songID);
    return found != s_lastSections.end() ? std::optional(found->second) : std::nullopt;
}

void UIPopUpPracticeSection::ForgetLastSections() {
    s_lastSections.clear();
}

} // namespace Quillfen::Purrvale::UI
