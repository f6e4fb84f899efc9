#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {
class Node;
}

namespace Quillfen {

// Where a node is on screen, for taps aimed at a node by its path (the test harness, timed
// input scripts). Only the UI toolkit knows where a node's rectangle lands on screen, so it
// installs the resolver when it starts; until then every look-up fails and says so.
class NodeLocator {
  public:
    // The centre of the node's rectangle in screen pixels, or nothing when the node has no
    // rectangle on screen.
    using ScreenCentreResolver = std::function<std::optional<Engine::Vec2>(const Engine::Node&)>;

    void SetResolver(ScreenCentreResolver resolver) { m_resolver = std::move(resolver); }

    // The centre on screen of the node at `path` (active scene first, then the keep-alive
    // nodes). A path names a node of one scene: the menu's song-list button is
    // "Canvas/BtnSongList", the start view's in the gameplay scene "Canvas/HomeView/BtnListSong". Nothing,
    // with the reason in `error`, when the node is missing or hidden, or its position cannot be known.
    std::optional<Engine::Vec2> ScreenCentreOf(std::string_view path, std::string& error) const;

  private:
    ScreenCentreResolver m_resolver;
};

} // namespace Quillfen
