/*
 * Moves keyboard and controller focus between the UI's controls and presses the focused one.
 * Process reads the frame's input actions, settles which scope is active, then turns a key into a
 * step, an adjustment or a press. A step gathers the live controls afresh, sorts them in reading
 * order and picks a neighbour from that list or by direction. Scopes, claims, focus and ring
 * visibility live in one static state that the public calls change between frames and DrawRing
 * reads when the overlays are done.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace Engine {
namespace {

// A faded-out control is not there for the eye, so it takes no focus either.
constexpr float MIN_ALPHA = 0.01f;
// Controls smaller than this (pixels) are decorations.
constexpr float MIN_SIZE = 2;

// A subtree that confines the focus while its root is alive and active. The default focus passes
// over Avoid and what lies under it if another control exists.
struct Scope {
    NodeRef Root;
    NodeRef Avoid;
    // Where the focus was when a newer scope covered this one.
    NodeRef Remembered;
};

// The four directions choose by position on screen; Next and Previous walk the sorted list and
// wrap at its ends.
enum class Move { None, Left, Right, Up, Down, Next, Previous };

struct NavigatorState {
    std::vector<Scope> Scopes;
    // Owners are compared by address and never dereferenced, so any unique pointer serves as a
    // key.
    std::vector<const void*> HorizontalClaims;
    NodeRef Focus;
    NodeRef FocusScope;
    // Tells "no scope" from "the scope's root was destroyed": FocusScope gives null in both cases.
    bool ScopeIsScreen = true;
    // Whether the focus is shown. A pointer press clears it but leaves Focus alone, so the next
    // key brings the ring back on the same control.
    bool Ring = false;
    bool Suspended = false;
    // Tab went into a scroll view, which was scrolled to the end it was entered from: its
    // first (or last) row takes the focus once the view has laid its rows out.
    NodeRef EnteringGroup;
    bool EnteringForward = true;
    // The move whose key is being held for auto-repeat. NextRepeat is read only while this is not
    // None, so it needs no reset of its own.
    Move Held = Move::None;
    double NextRepeat = 0;
    std::vector<Node*> Controls;
    NavigatorState() {
        Scopes.reserve(16);
        Controls.reserve(64);
    }
};

NavigatorState& State() {
    static NavigatorState state;
    return state;
}

// A Selectable that does not also handle clicks is passed over, because Submit would have nothing
// to press on it.
Selectable* ControlOf(const Node& node) {
    for (const auto& behaviour : node.Behaviours())
        if (auto* selectable = dynamic_cast<Selectable*>(behaviour.get());
            selectable && dynamic_cast<PointerClickHandler*>(selectable) && selectable->IsActiveAndEnabled())
            return selectable;
    return nullptr;
}

// Strict comparisons: rectangles that merely share an edge do not intersect.
bool Intersects(const RectF& a, const RectF& b) {
    return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

// Decides whether a node can hold the focus right now. The answer depends on state that changes
// from frame to frame (activity, alpha, layout, scrolling), so callers ask again before relying on
// a remembered node.
bool IsControl(const Node& node) {
    if (!node.ActiveInHierarchy() || node.IsPendingDestroy())
        return false;
    const Selectable* control = ControlOf(node);
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (!control || !control->IsInteractable() || !rect)
        return false;
    const Canvas* canvas = rect->GetCanvas();
    if (!canvas || !canvas->IsShown())
        return false;
    const RectF screen = rect->ScreenRect();
    if (screen.W < MIN_SIZE || screen.H < MIN_SIZE)
        return false;
    float alpha = 1;
    bool inScrollView = false;
    bool clipped = false;
    // One walk to the top collects three things: the product of the group alphas, whether a scroll
    // view lies above, and whether some mask hides the control entirely. Alphas multiply, so
    // groups of 0.1 and 0.05 give 0.005, under MIN_ALPHA, though neither is that faint alone.
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const CanvasGroup* group = n->GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled())
            alpha *= group->Alpha();
        if (n != &node && n->GetComponent<ScrollView>())
            inScrollView = true;
        if (const RectMask* mask = n->GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled())
            if (const RectTransform* maskRect = n->GetComponent<RectTransform>())
                clipped = clipped || !Intersects(screen, maskRect->ScreenRect());
    }
    if (alpha < MIN_ALPHA)
        return false;
    // A row of a list scrolled out of view is still there to move to: the list scrolls to it.
    if (inScrollView)
        return true;
    // Outside a scroll view nothing can bring the control into sight, so it must overlap the
    // screen and every enabled mask above it, if only in part.
    const RectF whole{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return !clipped && Intersects(screen, whole);
}

// Adds parents before children and siblings in child order. The sorts that follow are stable, so
// this order settles ties between controls at the same place. An inactive node ends the descent,
// as nothing below it can be active.
void Collect(const Node& node, std::vector<Node*>& out) {
    if (!node.ActiveInHierarchy())
        return;
    if (IsControl(node))
        out.push_back(const_cast<Node*>(&node));
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Collect(*node.Child(i), out);
}

RectF ScreenRectOf(const Node& node) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : RectF{};
}

Vec2 Centre(const RectF& r) {
    return {r.X + r.W / 2, r.Y + r.H / 2};
}

// The outermost scroll view the node is inside, or null.
Node* ScrollGroupOf(const Node& node) {
    Node* group = nullptr;
    for (Node* n = node.Parent(); n; n = n->Parent())
        if (ScrollView* scroll = n->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled())
            group = n;
    return group;
}

// Where a control sits in reading order: a scroll view's rows all sit where the view is, so
// rows scrolled out of sight never come before the controls around the view.
RectF PlaceOf(const Node& node) {
    const Node* group = ScrollGroupOf(node);
    return ScreenRectOf(group ? *group : node);
}

// Rows from the top; within a row (centres closer than half the smaller height) from the
// left; a scroll view's rows among themselves by the same rule.
void SortRows(std::vector<Node*>::iterator begin, std::vector<Node*>::iterator end,
              RectF (*place)(const Node&)) {
    // "Same row" is a tolerance and not transitive: A may be level with B and B with C, but not A
    // with C. A comparator built on it would break the strict ordering that sorting requires, so
    // the list is sorted by height first, then cut into rows, and each row is sorted by x.
    std::stable_sort(begin, end, [place](const Node* a, const Node* b) {
        return Centre(place(*a)).y < Centre(place(*b)).y;
    });
    auto rowStart = begin;
    while (rowStart != end) {
        // Rows are measured from their first, highest member, so a staircase of controls cannot
        // drag a row downwards. With heights of 40 and centres at y 100, 115 and 130, the second
        // joins (15 is within 20) and the third starts a new row (30 is not).
        const RectF first = place(**rowStart);
        auto rowEnd = rowStart + 1;
        while (rowEnd != end) {
            const RectF next = place(**rowEnd);
            if (Centre(next).y - Centre(first).y > std::min(first.H, next.H) / 2)
                break;
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, [place](const Node* a, const Node* b) {
            return Centre(place(*a)).x < Centre(place(*b)).x;
        });
        rowStart = rowEnd;
    }
}

// Two passes: the first places whole scroll views among the other controls, with a view's rows all
// sharing the view's rectangle as their key; the second orders the rows inside each view by their
// own rectangles.
void SortReadingOrder(std::vector<Node*>& controls) {
    SortRows(controls.begin(), controls.end(), &PlaceOf);
    auto groupStart = controls.begin();
    while (groupStart != controls.end()) {
        const Node* group = ScrollGroupOf(**groupStart);
        auto groupEnd = groupStart + 1;
        // A control outside any scroll view has a null group and forms a run of one, which needs
        // no second sort.
        while (groupEnd != controls.end() && group && ScrollGroupOf(**groupEnd) == group)
            ++groupEnd;
        if (group)
            SortRows(groupStart, groupEnd, &ScreenRectOf);
        groupStart = groupEnd;
    }
}

// Searches from the newest scope down and skips roots that are destroyed or inactive, so hiding a
// dialog hands the focus to the scope below even before RemoveScope is called. The pointer leads
// into the Scopes vector: do not keep it across PushScope or RemoveScope.
Scope* ActiveScopeEntry() {
    NavigatorState& s = State();
    for (auto it = s.Scopes.rbegin(); it != s.Scopes.rend(); ++it)
        if (Node* root = it->Root.Get(); root && root->ActiveInHierarchy())
            return &*it;
    return nullptr;
}

void GatherControls(std::vector<Node*>& out) {
    out.clear();
    if (const Scope* scope = ActiveScopeEntry()) {
        Collect(*scope->Root.Get(), out);
    } else {
        // Nested canvases are reached through their root's tree; starting from them as well would
        // list their controls twice.
        for (const Canvas* canvas : CanvasRegistry::Canvases())
            if (canvas->IsRootCanvas() && canvas->IsShown())
                Collect(*canvas->GetNode(), out);
    }
    SortReadingOrder(out);
}

bool InActiveScope(const Node& node) {
    const Scope* scope = ActiveScopeEntry();
    return !scope || &node == scope->Root.Get() || node.IsChildOf(scope->Root.Get());
}

// Takes the first control in reading order that is not under the scope's Avoid node. If everything
// is under it, the first control is used after all, so the result is null only for an empty list.
Node* DefaultControl(const std::vector<Node*>& controls) {
    const Scope* scope = ActiveScopeEntry();
    const Node* avoid = scope ? scope->Avoid.Get() : nullptr;
    for (Node* control : controls)
        if (!avoid || (control != avoid && !control->IsChildOf(avoid)))
            return control;
    return controls.empty() ? nullptr : controls.front();
}

// The nearest control the way of `direction`: the distance along it counts once, the
// distance across it twice, so a control straight ahead wins over a closer one to the side.
Node* NearestToward(const Node& from, Vec2 direction, const std::vector<Node*>& controls) {
    const Vec2 start = Centre(ScreenRectOf(from));
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* control : controls) {
        if (control == &from)
            continue;
        const Vec2 offset = Centre(ScreenRectOf(*control)) - start;
        // The dot product gives the distance along the direction, the cross product below the
        // distance to the side. Anything less than a pixel ahead is skipped, which rules out
        // controls behind or level. A control 100 straight ahead scores 100 and beats one 60 ahead
        // and 30 aside, which scores 60 + 2 * 30 = 120.
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along < 1)
            continue;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = control;
            bestScore = score;
        }
    }
    return best;
}

// Scrolls just the innermost enabled scroll view around the node; outside any view it does
// nothing.
void Reveal(const Node& node) {
    const RectF screen = ScreenRectOf(node);
    for (const Node* n = node.Parent(); n; n = n->Parent())
        if (ScrollView* scroll = n->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) {
            scroll->RevealScreenRect(screen);
            return;
        }
}

// Presses the control as a tap does: down, up and the click, each to every handler on it.
void Submit(Node& node) {
    PointerEventData event;
    event.Position = event.PressPosition = Centre(ScreenRectOf(node));
    // A handler may destroy the node or change its behaviours, so the node is looked up again
    // through the reference and the size read anew before each call. If the node dies during the
    // press, the remaining handlers and the later rounds are skipped.
    const NodeRef target(&node);
    auto send = [&](auto call) {
        for (std::size_t i = 0; Node* n = target.Get(); ++i) {
            if (i >= n->Behaviours().size())
                return;
            Behaviour* behaviour = n->Behaviours()[i].get();
            if (behaviour->IsActiveAndEnabled())
                call(behaviour);
        }
    };
    send([&](Behaviour* b) {
        if (auto* h = dynamic_cast<PointerDownHandler*>(b))
            h->OnPointerDown(event);
    });
    send([&](Behaviour* b) {
        if (auto* h = dynamic_cast<PointerUpHandler*>(b))
            h->OnPointerUp(event);
    });
    send([&](Behaviour* b) {
        if (auto* h = dynamic_cast<PointerClickHandler*>(b))
            h->OnPointerClick(event);
    });
}

// When several keys go down in one frame the first test that matches wins, so left and right come
// before up and down, and those before Previous and Next.
Move PressedMove(bool horizontalFree) {
    using A = InputAction;
    if (horizontalFree && InputActions::Pressed(A::MoveLeft))
        return Move::Left;
    if (horizontalFree && InputActions::Pressed(A::MoveRight))
        return Move::Right;
    if (InputActions::Pressed(A::Up))
        return Move::Up;
    if (InputActions::Pressed(A::Down))
        return Move::Down;
    if (InputActions::Pressed(A::Previous))
        return Move::Previous;
    if (InputActions::Pressed(A::Next))
        return Move::Next;
    return Move::None;
}

bool StillHeld(Move move) {
    using A = InputAction;
    switch (move) {
    case Move::Left:
        return InputActions::Held(A::MoveLeft);
    case Move::Right:
        return InputActions::Held(A::MoveRight);
    case Move::Up:
        return InputActions::Held(A::Up);
    case Move::Down:
        return InputActions::Held(A::Down);
    case Move::Next:
        return InputActions::Held(A::Next);
    case Move::Previous:
        return InputActions::Held(A::Previous);
    case Move::None:
        break;
    }
    return false;
}

bool PointerPressed() {
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).Phase == TouchPhase::Began)
            return true;
    return false;
}

// Follows the active scope: a scope that opened takes the focus to its default, and one that
// closed gives it back to where it was below.
void FollowScope() {
    // Returns early while the active root is unchanged. Otherwise the old focus is noted in every
    // scope that contains it before it is cleared, since the covered scope reads it back when it
    // becomes active again. A remembered control that can no longer take focus is dropped, and
    // Focus stays empty until EnsureFocus or a step chooses the default.
    NavigatorState& s = State();
    Scope* scope = ActiveScopeEntry();
    Node* root = scope ? scope->Root.Get() : nullptr;
    const bool screen = root == nullptr;
    if (screen == s.ScopeIsScreen && s.FocusScope.Get() == root)
        return;
    if (Node* focus = s.Focus.Get())
        for (Scope& other : s.Scopes)
            if (Node* otherRoot = other.Root.Get();
                otherRoot && (focus == otherRoot || focus->IsChildOf(otherRoot)))
                other.Remembered = s.Focus;
    s.ScopeIsScreen = screen;
    s.FocusScope = root;
    s.Focus = {};
    if (scope && scope->Remembered && IsControl(*scope->Remembered.Get()))
        s.Focus = scope->Remembered;
}

void Step(Move move) {
    NavigatorState& s = State();
    GatherControls(s.Controls);
    if (s.Controls.empty())
        return;
    Node* focus = s.Focus.Get();
    // With no usable focus the move is spent on reaching the default control; there is nothing to
    // step from yet.
    if (!focus || !IsControl(*focus) || !InActiveScope(*focus)) {
        s.Focus = DefaultControl(s.Controls);
        return;
    }
    Node* next = nullptr;
    const auto at = std::find(s.Controls.begin(), s.Controls.end(), focus);
    const auto index = static_cast<std::size_t>(at - s.Controls.begin());
    const std::size_t count = s.Controls.size();
    switch (move) {
    case Move::Next:
        // Wraps both ways: with 3 controls, Next from index 2 gives 3 % 3 = 0, and Previous from
        // index 0 gives (0 + 3 - 1) % 3 = 2. Adding count first keeps the unsigned index from
        // dropping below zero. A focus that is not in the list enters it at the matching end.
        next = at == s.Controls.end() ? s.Controls.front() : s.Controls[(index + 1) % count];
        break;
    case Move::Previous:
        next = at == s.Controls.end() ? s.Controls.back() : s.Controls[(index + count - 1) % count];
        break;
    case Move::Left:
        next = NearestToward(*focus, {-1, 0}, s.Controls);
        break;
    case Move::Right:
        next = NearestToward(*focus, {1, 0}, s.Controls);
        break;
    // Screen y grows downwards, so up is negative.
    case Move::Up:
        next = NearestToward(*focus, {0, -1}, s.Controls);
        break;
    case Move::Down:
        next = NearestToward(*focus, {0, 1}, s.Controls);
        break;
    case Move::None:
        break;
    }
    if (!next)
        return;
    // Arrow moves, and Tab steps within one view, skip this branch and simply reveal the control
    // they land on.
    Node* group = ScrollGroupOf(*next);
    if ((move == Move::Next || move == Move::Previous) && group && group != ScrollGroupOf(*focus)) {
        // Into a list from outside: from its start going forward, from its end going back,
        // whatever rows happen to be live now.
        ScrollView* scroll = group->GetComponent<ScrollView>();
        const float end = move == Move::Next ? 1.0f : 0.0f;
        scroll->SetNormalizedPosition({move == Move::Next ? 0.0f : 1.0f, end});
        s.EnteringGroup = group;
        s.EnteringForward = move == Move::Next;
        s.Focus = next;
        return;
    }
    s.Focus = next;
    Reveal(*next);
}

// The first (or last) row of the list Tab went into, once it shows its rows for the new
// scroll position.
void FinishEntering() {
    // The group is cleared before anything else, so entering is tried once; if the view died or
    // shows no control, the focus stays on the one Step chose.
    NavigatorState& s = State();
    Node* group = s.EnteringGroup.Get();
    s.EnteringGroup = {};
    if (!group)
        return;
    GatherControls(s.Controls);
    Node* pick = nullptr;
    // The list is in reading order: going forward the first match is kept, going back each match
    // replaces the last, which leaves the final row.
    for (Node* control : s.Controls)
        if (ScrollGroupOf(*control) == group && (!pick || !s.EnteringForward))
            pick = control;
    if (pick) {
        s.Focus = pick;
        Reveal(*pick);
    }
}

// Keeps a valid focus untouched and otherwise moves it to the default, which may be null when
// there are no controls.
void EnsureFocus() {
    NavigatorState& s = State();
    if (Node* focus = s.Focus.Get(); focus && IsControl(*focus) && InActiveScope(*focus))
        return;
    GatherControls(s.Controls);
    s.Focus = DefaultControl(s.Controls);
    if (Node* focus = s.Focus.Get())
        Reveal(*focus);
}

} // namespace

void FocusNavigator::Process() {
    NavigatorState& s = State();
    if (PointerPressed())
        s.Ring = false;
    // Scope changes and a pending list entry are settled before the suspension check, so they are
    // not left stale while keys are ignored.
    FollowScope();
    FinishEntering();
    if (s.Suspended) {
        // Forgetting the held key keeps it from repeating by itself when the suspension ends.
        s.Held = Move::None;
        return;
    }
    // Claims on left and right count on the bare screen only; an open scope gets the arrows back.
    const bool horizontalFree = !s.ScopeIsScreen || s.HorizontalClaims.empty();
    Move move = PressedMove(horizontalFree);
    const double now = Time::UnscaledTime();
    if (move != Move::None) {
        s.Held = move;
        s.NextRepeat = now + REPEAT_DELAY;
    } else if (s.Held != Move::None) {
        // A hold also ends when left or right is claimed midway; otherwise it would go on moving
        // the focus under the claimant.
        if (!StillHeld(s.Held) || (!horizontalFree && (s.Held == Move::Left || s.Held == Move::Right))) {
            s.Held = Move::None;
        } else if (now + 1e-9 >= s.NextRepeat) {
            // The repeat goes through the same path as a fresh press, so held arrows also keep
            // adjusting a control. The tiny tolerance stops rounding in the clock from pushing a
            // repeat that is due to the next frame.
            move = s.Held;
            s.NextRepeat = now + REPEAT_INTERVAL;
        }
    }
    const bool confirm = InputActions::Pressed(InputAction::Confirm);
    if (move == Move::None && !confirm) {
        // A focused control that went away (hidden, disabled) hands the ring on at once.
        if (s.Ring)
            EnsureFocus();
        return;
    }
    if (!s.Ring) {
        // The first key after the pointer shows where the focus is before anything moves.
        s.Ring = true;
        EnsureFocus();
        return;
    }
    if (move == Move::Left || move == Move::Right) {
        Node* focus = s.Focus.Get();
        // A control that takes adjustments keeps left and right for itself; the focus leaves it by
        // the other moves.
        if (auto* adjust = focus ? focus->GetComponent<FocusAdjustHandler>() : nullptr) {
            adjust->OnFocusAdjust(move == Move::Left ? -1 : 1);
            return;
        }
    }
    // A move wins over a confirm pressed in the same frame, which is then dropped.
    if (move != Move::None) {
        Step(move);
        return;
    }
    // The focused control may have gone since the last frame, so the focus is checked again before
    // it is pressed.
    EnsureFocus();
    if (Node* focus = s.Focus.Get())
        Submit(*focus);
}

void FocusNavigator::DrawRing(RenderDevice& device) {
    const std::optional<RectF> ring = RingRect();
    if (!ring)
        return;
    const float band = RingBand();
    // Draws a hollow frame from four bars. The side bars are shortened by the width at both ends
    // so the corners are not painted twice: a frame 50 high and 5 wide gets sides of 40.
    auto frame = [&device](RectF r, float width, Color color) {
        device.FillRect({r.X, r.Y, r.W, width}, color);
        device.FillRect({r.X, r.Bottom() - width, r.W, width}, color);
        device.FillRect({r.X, r.Y + width, width, r.H - 2 * width}, color);
        device.FillRect({r.Right() - width, r.Y + width, width, r.H - 2 * width}, color);
    };
    frame(*ring, band, FocusNavigator::RING_OUTER);
    // The second colour lies directly inside the first, one band further in on all sides.
    frame({ring->X + band, ring->Y + band, ring->W - 2 * band, ring->H - 2 * band}, band,
          FocusNavigator::RING_INNER);
}

// Scales with the shorter side of the screen, never under 2 pixels: 720 / 150 = 4.8 rounds to 5.
float FocusNavigator::RingBand() {
    return std::max(2.0f, std::round(static_cast<float>(std::min(Screen::Width(), Screen::Height())) / 150));
}

void FocusNavigator::PushScope(Node* root, Node* avoidAsDefault) {
    if (!root)
        return;
    NavigatorState& s = State();
    // A root has one entry at most: pushing it again moves it to the top and forgets its
    // remembered focus. Entries whose root was destroyed are swept out on the way.
    std::erase_if(s.Scopes, [root](const Scope& scope) { return !scope.Root || scope.Root.Get() == root; });
    s.Scopes.push_back({root, avoidAsDefault, {}});
}

void FocusNavigator::RemoveScope(const Node* root) {
    std::erase_if(State().Scopes,
                  [root](const Scope& scope) { return !scope.Root || scope.Root.Get() == root; });
}

Node* FocusNavigator::ActiveScope() {
    const Scope* scope = ActiveScopeEntry();
    return scope ? scope->Root.Get() : nullptr;
}

// Claiming twice counts once, so a single release is enough however often the owner claimed.
void FocusNavigator::ClaimHorizontal(const void* owner) {
    auto& claims = State().HorizontalClaims;
    if (std::find(claims.begin(), claims.end(), owner) == claims.end())
        claims.push_back(owner);
}

void FocusNavigator::ReleaseHorizontal(const void* owner) {
    std::erase(State().HorizontalClaims, owner);
}

void FocusNavigator::SetSuspended(bool suspended) {
    State().Suspended = suspended;
}

bool FocusNavigator::Suspended() {
    return State().Suspended;
}

Node* FocusNavigator::Focused() {
    return State().Focus.Get();
}

bool FocusNavigator::RingVisible() {
    return RingRect().has_value();
}

// Refuses a node that cannot take focus or lies outside the active scope, and leaves the current
// focus as it was. With showRing false, a ring already on stays on.
bool FocusNavigator::Focus(Node* node, bool showRing) {
    if (!node || !IsControl(*node) || !InActiveScope(*node))
        return false;
    // Settles a scope opened or closed since the last frame first; otherwise the next Process
    // would notice the change and clear the focus set here.
    FollowScope();
    State().Focus = node;
    State().Ring = State().Ring || showRing;
    Reveal(*node);
    return true;
}

// Gives nothing when the ring is off or the focus is gone, inactive or of empty size, and
// RingVisible and DrawRing both go by this answer.
std::optional<RectF> FocusNavigator::RingRect() {
    const NavigatorState& s = State();
    const Node* focus = s.Focus.Get();
    if (!s.Ring || !focus || !focus->ActiveInHierarchy())
        return std::nullopt;
    const RectF r = ScreenRectOf(*focus);
    if (r.Empty())
        return std::nullopt;
    // Around the control, not over it: the ring leaves the control's own art to be read.
    const float pad =
        std::max(3.0f, std::round(static_cast<float>(std::min(Screen::Width(), Screen::Height())) / 120));
    return RectF{r.X - pad, r.Y - pad, r.W + 2 * pad, r.H + 2 * pad};
}

void FocusNavigator::Controls(std::vector<Node*>& out) {
    GatherControls(out);
}

// Forgets scopes without restoring any focus. EnteringForward and NextRepeat may keep old values,
// as they are read only after EnteringGroup or Held has been set again.
void FocusNavigator::Reset() {
    NavigatorState& s = State();
    s.Scopes.clear();
    s.HorizontalClaims.clear();
    s.Focus = {};
    s.FocusScope = {};
    s.ScopeIsScreen = true;
    s.Ring = false;
    s.Suspended = false;
    s.Held = Move::None;
    s.EnteringGroup = {};
    s.Controls.clear();
}

} // namespace Engine
