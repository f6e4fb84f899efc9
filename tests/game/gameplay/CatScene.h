#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Node.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {

// The game's managers booted headless and offline with a fresh profile, on a scene of their
// own, ready to take a play-field tree written as a prefab text: the tiles' pool and registry, the cat, the
// key bar, wired as the gameplay scene wires them.
class CatScene : public ::testing::Test {
  protected:
    CatScene();

    // Instantiates the tree under the active scene and returns its root; fails the test on a
    // load error.
    Engine::Node* Instantiate(std::string_view prefabText);
    // The same, as the tree the test looks into.
    Engine::Node* Attach(std::string_view prefabText) { return Root = Instantiate(prefabText); }
    // Destroys that tree at once.
    void Close();
    // A node of the attached tree by its path below the root; with none attached, of the
    // active scene.
    Engine::Node* Find(std::string_view path) const;
    template <class T> T* Get(std::string_view path) const {
        Engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }

    GameHarness Game;
    Engine::Node* Root = nullptr;
};

} // namespace Quillfen::Purrvale::Mewtune
