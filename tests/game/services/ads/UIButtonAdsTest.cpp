#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"
#include "engine/ui/UiLocator.h"
#include "game/services/ads/UIButtonAds.h"
#include "tests/game/services/ads/AdsTest.h"

using namespace Quillfen;

namespace {

// Counts the live copies of a callback: it is captured by one, and the callback reads the
// count to see whether the function object it runs in was destroyed under it. The callbacks
// below touch nothing of their own, so a button that destroys them fails the check rather
// than reading freed memory.
int g_liveCallbacks = 0;
bool g_aliveWhileRunning = false;
UIButtonAds* g_button = nullptr;
struct LifeWitness {
    LifeWitness() { ++g_liveCallbacks; }
    LifeWitness(const LifeWitness&) { ++g_liveCallbacks; }
    ~LifeWitness() { --g_liveCallbacks; }
};

// A watch-a-video button in a canvas of its own: its video face and its ticket face.
constexpr const char* BUTTON = R"json({
  "name": "Offer",
  "components": [{"type": "Canvas", "sortOrder": 500}],
  "children": [{
    "name": "BtnAds",
    "components": [
      {"type": "RectTransform", "sizeDelta": {"x": 400, "y": 160}},
      {"type": "Image"}, {"type": "Button"},
      {"type": "UIButtonAds", "m_btnAds": "@Video", "m_btnSkipAds": "@Ticket"}
    ],
    "children": [
      {"name": "Video", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
      {"name": "Ticket", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}
    ]
  }]
})json";

class UIButtonAdsTest : public AdsTesting::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        Game->App().Nodes().SetResolver(&Engine::UiLocator::ScreenCentreOf);
        Engine::PrefabParser parser("Offer.prefab.json");
        Engine::PrefabNode root;
        ASSERT_TRUE(parser.ParseNode(*Engine::ParseJson(BUTTON), "", root)) << parser.Errors().Text();
        std::string error;
        Offer = Engine::Prefab::Instantiate(Engine::Prefab("Offer", std::move(root)), nullptr, &error);
        ASSERT_NE(Offer, nullptr) << error;
        Button = Offer->Find("BtnAds")->GetComponent<UIButtonAds>();
        Game->StepFrames(1);
        StartNetwork();
        Network->Loaded = true;
    }

    void SetUpOffer() {
        Button->SetupAction([this] { ++Rewards; }, {}, {}, true, "mewtune_unlock_cat");
    }
    void Tap() { ASSERT_TRUE(Game->TapNode("Offer/BtnAds")); }
    bool Shown(const char* face) const { return Offer->Find(std::string("BtnAds/") + face)->ActiveSelf(); }
    static Purrvale::ProfileManager& Profile() { return *Purrvale::ProfileManager::Instance(); }

    Engine::Node* Offer = nullptr;
    UIButtonAds* Button = nullptr;
    int Rewards = 0;
};

TEST_F(UIButtonAdsTest, ATicketStandsInForTheVideoUntilTheLastIsSpent) {
    Profile().CurrencyFreeskipEarn(2, "test");
    Game->StepFrames(1);
    EXPECT_TRUE(Shown("Ticket"));
    EXPECT_FALSE(Shown("Video"));
    SetUpOffer();

    Tap();
    EXPECT_EQ(Profile().FreeSkipAds(), 1);
    EXPECT_EQ(Rewards, 1);
    EXPECT_EQ(Network->Shows, 0);
    EXPECT_TRUE(AttributionEvents().empty()) << "no video was asked for";

    Tap();
    EXPECT_EQ(Profile().FreeSkipAds(), 0);
    EXPECT_EQ(Rewards, 2);
    EXPECT_TRUE(Shown("Video")) << "the faces follow the tickets";
    EXPECT_FALSE(Shown("Ticket"));

    Tap();
    EXPECT_EQ(Network->Shows, 1);
    Network->ShowSuccess();
    Game->StepFrames(1);
    EXPECT_EQ(Rewards, 3);
    EXPECT_EQ(AttributionEvents(),
              (std::vector<std::string>{"aj_rewarded_ad_eligible", "aj_rewarded_api_called"}));
}

TEST_F(UIButtonAdsTest, AButtonShownAgainOffersNothingUntilItsOwnerSetsItUpAgain) {
    Profile().CurrencyFreeskipEarn(1, "test");
    SetUpOffer();
    Offer->SetActive(false);
    Offer->SetActive(true);
    Game->StepFrames(1);

    Tap();
    EXPECT_EQ(Rewards, 0);
    EXPECT_EQ(Profile().FreeSkipAds(), 1) << "no ticket is spent for nothing";
    Profile().CurrencyFreeskipSpend(1, "test");
    Tap();
    EXPECT_EQ(Network->Shows, 0);

    SetUpOffer();
    Tap();
    EXPECT_EQ(Network->Shows, 1);
}

// A reward that hides the offer (the popup closes) clears the button's set-up, and one that
// sets the button up for the next offer replaces it, while the reward runs.
TEST_F(UIButtonAdsTest, ARewardThatHidesOrSetsUpTheButtonAgainRunsToItsEnd) {
    struct Case {
        const char* Name;
        void (*Reward)();
    };
    const Case cases[] = {
        {"hides the offer", [] { g_button->GetNode()->Parent()->SetActive(false); }},
        {"sets up the next offer", [] { g_button->SetupAction([] {}); }},
    };
    g_button = Button;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Offer->SetActive(true);
        Profile().CurrencyFreeskipEarn(1, "test");
        Button->SetupAction([witness = LifeWitness(), reward = c.Reward] {
            reward();
            g_aliveWhileRunning = g_liveCallbacks > 0;
        });
        g_aliveWhileRunning = false;
        Tap();
        EXPECT_TRUE(g_aliveWhileRunning);
        EXPECT_EQ(Profile().FreeSkipAds(), 0);
    }
    Button->ClearData();
    EXPECT_EQ(g_liveCallbacks, 0);
}

} // namespace
