#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/data/QFGameConfig.h"
#include "game/data/RemoteServicesManager.h"
#include "game/services/analytics/TrackingManager.h"
#include "tests/support/base/TempFolder.h"

// A fresh engine with a data folder and preference store of its own. The device starts
// offline, so the remote services stay not ready until a test makes them ready.
class TrackingTest : public ::testing::Test {
  public:
    using Rows = std::vector<std::vector<std::string>>;

  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        Engine::DataFolder::SetOverride(Folder.Path());
        Engine::PrefsStore::Open(Folder.Path());
        Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    }

    void TearDown() override {
        Engine::FrameLoop::Reset();
        Quillfen::Purrvale::RemoteServicesManager::SetAnalyticsServices({});
        Engine::PrefsStore::Close();
        Engine::Reachability::ClearOverride();
        Engine::DataFolder::SetOverride({});
    }

    static Quillfen::Purrvale::TrackingManager& Tracking() {
        return *Quillfen::Purrvale::TrackingManager::Instance();
    }

    // A tracking manager made the way the managers prefab makes it: fields set first.
    static Quillfen::Purrvale::TrackingManager& TrackingWithCollector(const std::string& collectorUrl) {
        std::unique_ptr<Engine::Node> node =
            Engine::Node::CreateDetached(Quillfen::Purrvale::TrackingManager::CLASS_NAME);
        auto* manager = node->AddComponent<Quillfen::Purrvale::TrackingManager>();
        manager->CollectorURL = collectorUrl;
        Engine::Node::Attach(std::move(node), nullptr);
        return *manager;
    }

    // The next launch in the same data folder: every manager of this one is gone.
    static void Restart() {
        Engine::FrameLoop::Reset();
        Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    }

    // The remote services start online and report ready, through their dependency check.
    static void MakeServicesReady() {
        using Quillfen::Purrvale::RemoteServicesManager;
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // No content host, so the remote-settings fetch ends at once and touches nothing.
        Quillfen::QFGameConfig::Instance()->URLStorages.clear();
        RemoteServicesManager::Instance()->Initialize();
    }

    static void Frame() { Engine::FrameLoop::Step(1.0 / 60); }

    // The rows of a query on a store in the data folder, every column as text ("NULL" for
    // NULL), read through a connection of the test's own. `bound` fills ?1, ?2 …
    Rows Query(const char* file, const std::string& sql, const std::vector<std::string>& bound = {}) const {
        Rows rows;
        sqlite3* db = nullptr;
        const std::string path = (Folder.Path() / file).string();
        if (!std::filesystem::exists(path) ||
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            for (std::size_t i = 0; i < bound.size(); ++i)
                sqlite3_bind_text(statement, static_cast<int>(i + 1), bound[i].c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string>& row = rows.emplace_back();
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    row.emplace_back(text ? text : "NULL");
                }
            }
        } else {
            ADD_FAILURE() << "query did not prepare: " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    // Name and state of every analytics event, oldest first.
    Rows Events() const { return Query("analytics.sqlite", "SELECT name, state FROM events ORDER BY id"); }
    // The stored parameters of the events of that name, oldest first.
    std::vector<std::string> ParametersOf(const std::string& eventName) const {
        std::vector<std::string> parameters;
        for (const auto& row :
             Query("analytics.sqlite", "SELECT parameters FROM events WHERE name = ?1 ORDER BY id",
                   {eventName}))
            parameters.push_back(row[0]);
        return parameters;
    }

    TestSupport::TempFolder Folder;
};
