#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/SaveFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/data/QFGameConfig.h"
#include "tests/support/base/TempFolder.h"

// A test with a fresh engine, a data folder and preference store of its own, and the
// game's save settings pointed at that folder.
class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        Engine::DataFolder::SetOverride(Folder.Path());
        Engine::PrefsStore::Open(Folder.Path());
    }

    void TearDown() override {
        Engine::FrameLoop::Reset();
        Engine::PrefsStore::Close();
        Engine::Reachability::ClearOverride();
        Engine::DataFolder::SetOverride({});
    }

    static void Frame() { Engine::FrameLoop::Step(1.0 / 60); }

    static bool SaveText(std::string_view name, std::string_view text) {
        return Engine::SaveFile::Save(name, Engine::SaveFile::DEFAULT_KEY, text,
                                      Quillfen::QFGameConfig::SaveSetting());
    }
    static std::optional<std::string> SavedText(std::string_view name) {
        return Engine::SaveFile::Load(name, Engine::SaveFile::DEFAULT_KEY,
                                      Quillfen::QFGameConfig::SaveSetting());
    }
    // The record saved under name; nothing when there is no readable one.
    template <class T> static std::optional<T> Saved(std::string_view name) {
        auto text = SavedText(name);
        T record;
        if (!text || !Engine::FromJson(*text, record))
            return std::nullopt;
        return record;
    }

    TestSupport::TempFolder Folder;
};
