/*
 * Drives the song-list popup of the running game through taps, keys and frame steps, then checks
 * the nodes, sounds and song state that result. All but the last test share a fixture that starts
 * the game against a content host; Open then taps the menu button and keeps the list component for
 * the checks. Rows are looked up by node path at the moment of use, so a helper finds a row only
 * while it is live. Time passes only when a test steps it or waits on a condition, which is why
 * checks on sound, disks and downloads follow such a step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/ui/MT_UIPopUpListSong.h"
#include "game/ui/PK_UISongItemCurrent.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/PK_UISongListItem.h"
#include "game/ui/ScrollRectMove.h"
#include "game/ui/UITextSlide.h"
#include "tests/game/ui/ScreenSize.h"
#include "tests/support/ContentHost.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

using namespace std::chrono_literals;

constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_ListSong";
constexpr const char* LIST = "PopupLayer/Popups/MT_UI_PopUp_ListSong/Frame/List";
constexpr const char* LISTEN_ICON = "UI/Icons/icon_listen";
constexpr const char* LISTENING_ICON = "UI/SongList/icon_listening";
// The shipped songs are the catalogue's first three; the fourth is only on the host.
constexpr int TWINKLE = 100001, ODE = 100002, MORNING = 100003, HOSTED = 100004;
constexpr const char* HOSTED_AUDIO = "MewtuneMusic/au_clair_de_la_lune.ogg";

// The index is the song's place in the list, counted from 0, and not its ID. Row(1) ends in
// "/Content/Song1", and Row(1, "Disk") in "/Content/Song1/Disk".
std::string Row(int index, std::string_view part = {}) {
    std::string path = std::string(LIST) + "/Content/Song" + std::to_string(index);
    if (!part.empty())
        path += "/" + std::string(part);
    return path;
}

Engine::Node* Find(const std::string& path) {
    return Engine::SceneManager::FindNode(path);
}

// The menu with its song-list button, on a content host that has every song.
class SongListTest : public ::testing::Test {
  protected:
    // The managers are taken after the first frame of this test's own game. The pointers are not
    // owned here, and they are fetched for each test because gtest builds a new fixture object
    // every time.
    void SetUp() override {
        Game.StepFrames(1);
        Sound = SoundManager::Instance();
        Games = GameManager::Instance();
    }

    // Sets List, so it has to run before a test touches List or a row. Whatever the popup should
    // find on opening, such as the current song, the stars or a prepared host reply, is set up
    // before this call. It returns void because gtest's ASSERT macros need that.
    void Open() {
        ASSERT_TRUE(Game.TapNode("Canvas/BtnSongList"));
        Game.StepFrames(2);
        ASSERT_NE(Find(POPUP), nullptr);
        ASSERT_TRUE(Find(POPUP)->ActiveInHierarchy());
        List = Find(LIST)->GetComponent<PK_UISongList>();
        ASSERT_NE(List, nullptr);
    }
    // Gives null when no live row has this index, which the scrolling tests use to tell whether a
    // row is in view.
    PK_UISongListItem* Item(int index) {
        Engine::Node* node = Find(Row(index));
        return node ? node->GetComponent<PK_UISongListItem>() : nullptr;
    }
    // In degrees, negative when clockwise. The row has to be live, since the node is used without
    // a check.
    float DiskTurn(int index) { return Find(Row(index, "Disk"))->LocalRotation(); }
    std::shared_ptr<const Engine::Sprite> IconOf(int index) {
        return Find(Row(index, "BtnListen/Icon"))->GetComponent<Engine::Image>()->GetSprite();
    }
    // The tests compare the returned pointers, not the pictures, so an equal result means that the
    // image holds the very sprite object that this path loads.
    static std::shared_ptr<const Engine::Sprite> Sprite(const char* path) {
        return Engine::Resources::Load<Engine::Sprite>(path);
    }
    bool StepUntil(const std::function<bool()>& done) { return Game.StepUntil(done); }

    // Has to stay declared above Game. Members are built in this order and the game's options read
    // the host's address; they are destroyed in reverse, so the host outlasts the game that talks
    // to it.
    ContentHost Host{ContentHost::PUBLISHED_FOLDER};
    GameHarness Game{
        {.Game = true, .Options = [this](CommandLineOptions& o) { o.ContentUrls = {Host.BaseUrl()}; }}};
    SoundManager* Sound = nullptr;
    GameManager* Games = nullptr;
    PK_UISongList* List = nullptr;
};

TEST_F(SongListTest, TheMenuButtonOpensTheWholeCatalogueUnderTheCurrentSong) {
    // The second song of the list is made current, so a top row that merely repeated the first row
    // would fail below.
    Games->CurrentSong = *Games->GetSongData(ODE);
    Open();
    const auto catalogue = Games->GetListSongByGame(MusicGameID::Mewtune);
    // Guards the loop below, which would pass without comparing anything if the catalogue were
    // empty.
    ASSERT_GT(catalogue->size(), 10u);
    ASSERT_EQ(List->ListSongData().size(), catalogue->size());
    for (std::size_t i = 0; i < catalogue->size(); ++i)
        EXPECT_EQ(List->ListSongData()[i].ID, (*catalogue)[i].ID);

    // Rows show title, artist and disks in turn; the top row shows the current song.
    EXPECT_EQ(Item(1)->TextSongName()->GetText(), "Ode to Joy");
    EXPECT_EQ(Find(Row(3, "Author"))->GetComponent<Engine::Text>()->GetText(), "Traditional");
    // Disks are handed out by the row's place: row 1 has disk_1, and by row 4 the set has started
    // over at disk_0.
    EXPECT_EQ(Find(Row(1, "Disk"))->GetComponent<Engine::Image>()->GetSprite(), Sprite("UI/SongList/disk_1"));
    EXPECT_EQ(Find(Row(4, "Disk"))->GetComponent<Engine::Image>()->GetSprite(), Sprite("UI/SongList/disk_0"));
    auto* current = Find(std::string(POPUP) + "/Frame/Current")->GetComponent<PK_UISongItemCurrent>();
    // Ends the test when the top row holds no song, because the next line reads through the
    // result.
    ASSERT_TRUE(current->SongData());
    EXPECT_EQ(current->SongData()->ID, ODE);
    EXPECT_EQ(
        Find(std::string(POPUP) + "/Frame/Current/TitleArea/Title")->GetComponent<Engine::Text>()->GetText(),
        "Ode to Joy");

    // The back key closes it.
    Game.Key("Escape");
    EXPECT_FALSE(Find(POPUP)->ActiveInHierarchy());
}

TEST_F(SongListTest, RowsShowTheStarsAndBestScoreOfTheirSong) {
    // Given before the list opens, so the rows already find these results when they are set up.
    ProfileManager::Instance()->Music_TakeStar(MusicGameID::Mewtune, ODE, 2);
    ProfileManager::Instance()->Music_TakeHighscore(MusicGameID::Mewtune, ODE, 1234);
    Open();
    const auto star = [&](int row, int i) {
        return Find(Row(row, "Stars/S" + std::to_string(i)))->GetComponent<Engine::Image>()->GetSprite();
    };
    // Stars are numbered from 0: two earned stars fill S0 and S1 and leave S2 empty. Row 0 belongs
    // to a song without a result, so even its first star is empty.
    EXPECT_EQ(star(1, 0), Sprite("UI/Stars/star_full"));
    EXPECT_EQ(star(1, 1), Sprite("UI/Stars/star_full"));
    EXPECT_EQ(star(1, 2), Sprite("UI/Stars/star_empty"));
    EXPECT_EQ(star(0, 0), Sprite("UI/Stars/star_empty"));
    // Only the number is looked for, which leaves the wording around it free. A song without a
    // score must show nothing at all, hence the exact comparison for row 0.
    EXPECT_NE(Find(Row(1, "Best"))->GetComponent<Engine::Text>()->GetText().find("1234"), std::string::npos);
    EXPECT_EQ(Find(Row(0, "Best"))->GetComponent<Engine::Text>()->GetText(), "");
}

TEST_F(SongListTest, OnlyOnePreviewPlaysAndItsDiskTurns) {
    Open();
    ASSERT_TRUE(Game.TapNode(Row(0, "BtnListen")));
    EXPECT_TRUE(Sound->IsPlayingSong(TWINKLE));
    EXPECT_EQ(IconOf(0), Sprite(LISTENING_ICON));
    Game.StepSeconds(1.0);
    // One second at 30 degrees a second gives -30. The margin of 1 degree is the turn of a
    // thirtieth of a second, so the start may fall a little before or after the first step.
    EXPECT_NEAR(DiskTurn(0), -30, 1.0) << "clockwise, 30 degrees a second";

    // Listening to a second song stops the first one's disk and icon.
    ASSERT_TRUE(Game.TapNode(Row(1, "BtnListen")));
    EXPECT_TRUE(Sound->IsPlayingSong(ODE));
    EXPECT_FALSE(Sound->IsPlayingSong(TWINKLE));
    // Exactly 0 means that the disk is put back upright, not just halted where it was at about
    // -30.
    EXPECT_EQ(DiskTurn(0), 0);
    EXPECT_EQ(IconOf(0), Sprite(LISTEN_ICON));
    EXPECT_EQ(IconOf(1), Sprite(LISTENING_ICON));
    // More time has to pass to prove that the first disk stands still. The second should be near
    // -15 by then (30 degrees times 0.5 s), so -10 leaves some slack.
    Game.StepSeconds(0.5);
    EXPECT_EQ(DiskTurn(0), 0);
    EXPECT_LT(DiskTurn(1), -10);

    // Its own button again stops it.
    ASSERT_TRUE(Game.TapNode(Row(1, "BtnListen")));
    EXPECT_FALSE(Sound->IsPlayingSong(ODE));
    EXPECT_EQ(DiskTurn(1), 0);
    EXPECT_EQ(IconOf(1), Sprite(LISTEN_ICON));
}

TEST_F(SongListTest, ClosingAfterAPreviewStopsItAndLoadsTheCurrentSongAgain) {
    Games->CurrentSong = *Games->GetSongData(TWINKLE);
    Open();
    ASSERT_TRUE(Game.TapNode(Row(2, "BtnListen")));
    ASSERT_TRUE(Sound->IsPlayingSong(MORNING));
    ASSERT_TRUE(Game.TapNode(std::string(POPUP) + "/Frame/BtnClose"));
    Game.StepSeconds(0.5);
    EXPECT_FALSE(Find(POPUP)->ActiveInHierarchy());
    EXPECT_FALSE(Sound->IsPlayingSong(MORNING));
    // The current song is loaded again but stays silent: its ID is the loaded one while
    // IsPlayingSong is false for it.
    EXPECT_EQ(Sound->CurrentSongLoaded(), TWINKLE);
    EXPECT_FALSE(Sound->IsPlayingSong(TWINKLE));
}

TEST_F(SongListTest, ClosingWithoutAPreviewLoadsNothing) {
    Games->CurrentSong = *Games->GetSongData(HOSTED);
    Open();
    // Read after opening, so that only what closing does is compared. The current song's audio is
    // not shipped, so fetching it would also show up as a request on the host.
    const int loaded = Sound->CurrentSongLoaded();
    ASSERT_TRUE(Game.TapNode(std::string(POPUP) + "/Frame/BtnClose"));
    Game.StepSeconds(0.5);
    EXPECT_EQ(Sound->CurrentSongLoaded(), loaded);
    EXPECT_EQ(Host.Requests(HOSTED_AUDIO), 0);
}

TEST_F(SongListTest, APreviewThatScrolledOutOfViewStillStopsWhenTheListCloses) {
    Open();
    ASSERT_TRUE(Game.TapNode(Row(1, "BtnListen")));
    Engine::ListView* view = List->Scroller();
    // Jumps to the last song so that row 1 loses its cell while its preview plays on. Closing must
    // then stop the sound without help from the row that started it.
    view->ScrollToIndex(static_cast<int>(List->ListSongData().size()) - 1);
    Game.StepFrames(1);
    ASSERT_EQ(view->CellAt(1), nullptr) << "the previewing row has been given to another song";
    ASSERT_TRUE(Sound->IsPlayingSong(ODE));
    Game.Key("Escape");
    EXPECT_FALSE(Sound->IsPlayingSong(ODE));
}

TEST_F(SongListTest, TheLongTitleOfThePreviewingRowSlidesAndTheMarqueeFollowsThatSong) {
    Open();
    // "Purrvale Morning" is cut short at 450 units; "Twinkle Paws" fits.
    ASSERT_NE(Item(2)->TextSongName()->GetText(), "Purrvale Morning");
    ASSERT_TRUE(Game.TapNode(Row(2, "BtnListen")));
    UITextSlide* slide = List->TextSlide();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->GetNode()->ActiveInHierarchy());
    // The list's marquee is moved into the title area of the previewing row, where it stands in
    // for the label; the label is disabled so that the title is not drawn twice.
    EXPECT_EQ(slide->GetNode()->Parent(), Find(Row(2, "TitleArea")));
    EXPECT_TRUE(slide->IsSliding());
    EXPECT_FALSE(Item(2)->TextSongName()->Enabled());

    // Scrolled away, the row gives up the marquee and its label comes back...
    Engine::ListView* view = List->Scroller();
    view->ScrollToIndex(20);
    Game.StepFrames(1);
    EXPECT_FALSE(slide->GetNode()->ActiveInHierarchy());
    // ...and the row set up again for the previewing song has the marquee again.
    view->ScrollToTop();
    Game.StepFrames(1);
    // Looked up anew, because after scrolling the object that serves row 2 need not be the one
    // that served it before.
    ASSERT_NE(Item(2), nullptr);
    EXPECT_EQ(List->TextSlide()->GetNode()->Parent(), Find(Row(2, "TitleArea")));
    EXPECT_TRUE(List->TextSlide()->IsSliding());
    EXPECT_FALSE(Item(2)->TextSongName()->Enabled());

    // A preview of a title that fits shows no marquee, and the long title is shown again.
    ASSERT_TRUE(Game.TapNode(Row(0, "BtnListen")));
    EXPECT_FALSE(List->TextSlide()->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(Item(2)->TextSongName()->Enabled());
}

TEST_F(SongListTest, ChoosingASongStartsIt) {
    Open();
    ASSERT_TRUE(Game.TapNode(Row(2, "BtnPlay")));
    // Gives the scene changes time to finish before the song and the scene list are read.
    Game.StepSeconds(3.0);
    ASSERT_TRUE(Games->CurrentSong);
    EXPECT_EQ(Games->CurrentSong->ID, MORNING);
    const std::vector<int> scenes = Game.Report().Scenes;
    // Keeps the index below valid: size() is unsigned, so size() - 2 on a list of one would wrap
    // to a huge number.
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[scenes.size() - 2], 1);
    EXPECT_EQ(scenes.back(), 3);
}

TEST_F(SongListTest, ASongStartsOncePerShowingAndTheOwnerMayStartItInstead) {
    Open();
    std::vector<int> started;
    // With this callback set the list reports the chosen song and leaves the start to its owner.
    // The test only collects IDs, so the popup stays open for the second tap.
    List->OnPlaySong = [&](const SongDataModel& song) { started.push_back(song.ID); };
    ASSERT_TRUE(Game.TapNode(Row(1, "BtnPlay")));
    ASSERT_TRUE(Game.TapNode(Row(2, "BtnPlay")));
    // Two rows were tapped but only the first counts, because a showing of the list starts one
    // song at most.
    EXPECT_EQ(started, std::vector<int>{ODE});
    // CurrentSong is tested before it is read because nothing in this test sets it. Had the list
    // started the song itself, it would now be ODE.
    EXPECT_FALSE(Games->CurrentSong && Games->CurrentSong->ID == ODE)
        << "the owner's callback replaces the start";
}

TEST_F(SongListTest, ASongNotDownloadedShowsItsDownloadAndPreviewsWhenItArrives) {
    // The slowed reply keeps the download going long enough to be seen part-way. It is set before
    // anything asks for the file.
    Host.Serve(HOSTED_AUDIO, ContentHost::File::Slow(ContentHost::Published(HOSTED_AUDIO), 8 * 1024, 15ms));
    Open();
    ASSERT_TRUE(Game.TapNode(Row(0, "BtnListen")));
    ASSERT_TRUE(Sound->IsPlayingSong(TWINKLE));

    ASSERT_TRUE(Game.TapNode(Row(3, "BtnListen")));
    // The song that played stops at once rather than when the download ends.
    EXPECT_FALSE(Sound->IsPlayingSong(TWINKLE));
    EXPECT_EQ(DiskTurn(0), 0);
    EXPECT_TRUE(Find(Row(3, "Download"))->ActiveInHierarchy());
    auto* label = Find(Row(3, "Download/Label"))->GetComponent<Engine::Text>();
    auto* fill = Find(Row(3, "Download/Fill"))->GetComponent<Engine::Image>();
    // Waits until some of the file is in, so that the label is compared at a real percentage and
    // not at the start.
    ASSERT_TRUE(StepUntil([&] { return fill->FillAmount() > 0.2f; }));
    // The label is the fill in whole percent, rounded to the nearest: a fill of 0.234 reads "23%".
    EXPECT_EQ(label->GetText(),
              std::to_string(static_cast<int>(std::lround(fill->FillAmount() * 100))) + "%");
    // A neighbouring row must not show progress that belongs to another song.
    EXPECT_FALSE(Find(Row(2, "Download"))->ActiveInHierarchy());

    ASSERT_TRUE(StepUntil([&] { return Sound->IsPlayingSong(HOSTED); }));
    // One more frame lets the row catch up with the sound before its icon and progress are read.
    Game.StepFrames(1);
    EXPECT_FALSE(Find(Row(3, "Download"))->ActiveInHierarchy());
    EXPECT_EQ(IconOf(3), Sprite(LISTENING_ICON));
}

TEST_F(SongListTest, AFailedDownloadHidesItsProgressAndPlaysNothing) {
    Host.Serve(HOSTED_AUDIO, ContentHost::File::Error(503));
    Open();
    ASSERT_TRUE(Game.TapNode(Row(3, "BtnListen")));
    // "Au Clair de la Lune" slides while its audio is fetched, and stops with the failure.
    ASSERT_NE(List->TextSlide(), nullptr);
    EXPECT_TRUE(List->TextSlide()->IsSliding());
    // Waits for the end of the download and not for playback, since a failed download is followed
    // by none.
    ASSERT_TRUE(StepUntil([&] { return !Sound->IsDownloadSong(HOSTED); }));
    Game.StepFrames(1);
    EXPECT_FALSE(Find(Row(3, "Download"))->ActiveInHierarchy());
    EXPECT_FALSE(Sound->IsPlayingSong(HOSTED));
    EXPECT_EQ(IconOf(3), Sprite(LISTEN_ICON));
    EXPECT_FALSE(List->TextSlide()->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(Item(3)->TextSongName()->Enabled());
}

TEST_F(SongListTest, AThousandSongsKeepOnlyTheRowsInViewAndReuseThem) {
    Open();
    std::vector<SongDataModel> many;
    for (int i = 0; i < 1000; ++i) {
        // Each made-up song copies one of the first three, so its other fields hold real values,
        // then gets its own ID and name. For i = 4 that is a copy of the second song with ID
        // 500004 and the name "No. 4", and the name reveals a reused row that still shows another
        // song.
        SongDataModel song = (*Games->GetListSongByGame(MusicGameID::Mewtune))[i % 3];
        song.ID = 500000 + i;
        song.Name = "No. " + std::to_string(i);
        many.push_back(song);
    }
    List->SetUp(many);
    Game.StepFrames(1);
    Engine::ListView* view = List->Scroller();
    EXPECT_EQ(view->CellCount(), 1000);
    EXPECT_FLOAT_EQ(view->CellSize(0), PK_UISongList::CELL_SIZE);
    Engine::Node* content = Find(std::string(LIST) + "/Content");
    // The number of row nodes made for the first view. It has to depend on what fits in view and
    // not on the 1000 songs.
    const std::size_t made = content->ChildCount();
    EXPECT_LE(made, 10u);

    // Far down, the very end, then back near the top, so rows have to be handed on in both
    // directions.
    for (int index : {250, 999, 3}) {
        view->ScrollToIndex(index);
        Game.StepFrames(1);
        ASSERT_NE(Item(index), nullptr) << index;
        EXPECT_EQ(Item(index)->TextSongName()->GetText(), "No. " + std::to_string(index));
    }
    EXPECT_LE(content->ChildCount(), made + 2) << "rows are reused, not made anew";
    // Back on the full catalogue the list starts at the top again.
    List->SetUp();
    EXPECT_FLOAT_EQ(List->CurrentPosition(), 0);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
}

TEST_F(SongListTest, AFlingGlidesOnAfterTheFingerLiftsAndATouchStopsIt) {
    Open();
    Engine::ScrollView* scroll = Find(LIST)->GetComponent<Engine::ScrollView>();
    auto* fling = Find(LIST)->GetComponent<ScrollRectMove>();
    // The normalized position is 1 at the top and falls as the list scrolls towards its end.
    ASSERT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "a list opens at its very top";
    Game.Drag({270, 800}, {270, 600}, 0.15);
    const float released = scroll->VerticalNormalizedPosition();
    EXPECT_LT(released, 1);
    EXPECT_TRUE(fling->IsGliding());
    // The target lies further on than the point of release, so there is still way to glide; a
    // second later the list has to rest on that target.
    EXPECT_LT(fling->TargetV(), released);
    Game.StepSeconds(1.0);
    EXPECT_FALSE(fling->IsGliding());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), fling->TargetV(), 1e-4);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), released);
    EXPECT_GT(List->CurrentPosition(), 0) << "the list hears every scroll";

    // A new fling is stopped by the next touch.
    Game.Drag({270, 800}, {270, 650}, 0.15);
    ASSERT_TRUE(fling->IsGliding());
    Game.Tap({270, 700});
    EXPECT_FALSE(fling->IsGliding());
}

struct TitleWidthCase {
    int Width, Height;
};

// Runs the same fixture once for each screen size listed in the instantiation below.
class SongTitleWidthTest : public SongListTest, public ::testing::WithParamInterface<TitleWidthCase> {};

TEST_P(SongTitleWidthTest, TheTitleGetsTheCanvasWidthLess630AndTheRowLayoutMatchesIt) {
    // The game is already running when the size changes, so a frame is stepped for it to take
    // effect before the popup opens.
    ScreenSize screen(GetParam().Width, GetParam().Height);
    Game.StepFrames(1);
    Open();
    // The popup layer's canvas fits the layout's width on every screen.
    EXPECT_FLOAT_EQ(List->SongNameWidth(), 450);
    EXPECT_NEAR(Find(Row(0, "TitleArea/Title"))->GetComponent<Engine::RectTransform>()->Rect().W, 450, 0.5);

    // A list laid out narrower than the popup's still fits every title in its row.
    auto* rect = Find(LIST)->GetComponent<Engine::RectTransform>();
    // Taking 240 from the list leaves 450 - 240 = 210 for each title. SetUp has to run afterwards
    // so that the titles are fitted to the new room.
    rect->SetSizeDelta({rect->SizeDelta().x - 240, rect->SizeDelta().y});
    List->SetUp();
    Game.StepFrames(1);
    for (int row = 0; row < 4; ++row) {
        const Engine::Text* title = Item(row)->TextSongName();
        const float room = title->GetNode()->GetComponent<Engine::RectTransform>()->Rect().W;
        EXPECT_NEAR(room, 210, 0.5);
        EXPECT_LE(title->PreferredWidth(), room + 0.5f) << title->GetText();
    }
}

// A 9:16 screen, a taller one and a wider 3:4 one, so the canvas is tried on both sides of the
// usual shape.
INSTANTIATE_TEST_SUITE_P(Screens, SongTitleWidthTest,
                         ::testing::Values(TitleWidthCase{540, 960}, TitleWidthCase{540, 1170},
                                           TitleWidthCase{768, 1024}));

TEST(SongListDisks, AListWithoutDiskSpritesShowsTheRowsOwnDisk) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    game.StepFrames(1);
    Engine::Node* node = Engine::Node::Create("Bare");
    auto* list = node->AddComponent<PK_UISongList>();
    // With no sprites to choose from, a first, a later and a negative index must all give null,
    // and none may reach into the empty set.
    for (int index : {0, 7, -3})
        EXPECT_EQ(list->GetDiskSong(index), nullptr);
}

} // namespace
} // namespace Quillfen::Purrvale::UI
