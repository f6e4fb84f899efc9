#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 WHITE{255, 255, 255, 255};

// A 270 × 480 headless screen (a quarter of the reference, four canvas units a pixel) under a
// camera of size 5 at the origin (48 pixels a world unit), with a world like the play field's:
// a red background sprite over the whole screen at sorting order -100 and a green "tile"
// sprite over the left half at -90. CameraCanvas is seen through the camera and fills the
// screen in blue; Overlay is an overlay with a white square in the top right, at a sort
// order far below every sprite.
class CameraCanvasTest : public DrawnUiTest {
  protected:
    static constexpr Vec2 TILE_SIDE{60, 240};        // left half: the tile over the background
    static constexpr Vec2 BACKGROUND_SIDE{200, 240}; // right half: the background alone
    static constexpr Vec2 OVERLAY_SPOT{200, 100};

    void SetUp() override {
        DrawnUiTest::SetUp();
        MainCamera = Node::Create("Main Camera")->AddComponent<Camera>();
        WorldSprite("Background", {12, 12}, {0, 0}, RED, -100);
        WorldSprite("Tile", {2.8125f, 12}, {-1.40625f, 0}, GREEN, -90);

        CameraCanvas = MakeCanvas("CameraCanvas");
        CameraCanvas->SetWorldCamera(MainCamera);
        Solid(CameraCanvas, {1080, 1920}, {}, Color::Hex(0x0000FF));
        Overlay = MakeCanvas("Overlay");
        Overlay->SetSortOrder(-1000);
        Solid(Overlay, {80, 80}, {260, 560}, Color::White());
    }
    static Rgba8 At(const FramePixels& p, Vec2 point) { return p.At(int(point.x), int(point.y)); }

    // A solid sprite of `size` world units centred at `position`.
    static void WorldSprite(const char* name, Vec2 size, Vec2 position, Rgba8 colour, int sortingOrder) {
        constexpr float PIXELS_PER_UNIT = 16;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
            0, int(size.x * PIXELS_PER_UNIT), int(size.y * PIXELS_PER_UNIT), 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.R, colour.G, colour.B, colour.A));
        SpriteMeta meta;
        meta.PixelsPerUnit = PIXELS_PER_UNIT;
        Node* node = Node::Create(name);
        node->SetLocalPosition({position.x, position.y, 0});
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create(Texture::FromSurface(surface), meta));
        renderer->SetSortingOrder(sortingOrder);
    }
    static Image* Solid(Canvas* canvas, Vec2 size, Vec2 position, Color color) {
        Image* image = MakeRectWith<Image>(canvas->GetNode(), "Solid", size, position);
        image->SetColor(color);
        return image;
    }
    static std::vector<Graphic*> TargetsAt(Vec2 screen) {
        std::vector<RaycastHit> hits;
        CanvasRegistry::RaycastAll(screen, hits);
        std::vector<Graphic*> targets;
        for (const RaycastHit& hit : hits)
            targets.push_back(hit.Target);
        return targets;
    }

    Camera* MainCamera = nullptr;
    Canvas* CameraCanvas = nullptr;
    Canvas* Overlay = nullptr;
};

TEST_F(CameraCanvasTest, ACameraCanvasTakesItsPlaceAmongTheSpritesBySortOrder) {
    struct Case {
        int SortOrder;
        Rgba8 TileSide, BackgroundSide;
    };
    const Case cases[] = {
        {-101, GREEN, RED}, // under every sprite
        {-95, GREEN, BLUE}, // over the background, under the tile
        {-90, BLUE, BLUE},  // over the sprites of its own order
        {50, BLUE, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SortOrder);
        CameraCanvas->SetSortOrder(c.SortOrder);
        const FramePixels p = Frame();
        EXPECT_TRUE(Near(At(p, TILE_SIDE), c.TileSide));
        EXPECT_TRUE(Near(At(p, BACKGROUND_SIDE), c.BackgroundSide));
        EXPECT_TRUE(Near(At(p, OVERLAY_SPOT), WHITE))
            << "an overlay is over the world and every camera canvas";
    }
}

TEST_F(CameraCanvasTest, ThePointerTriesOverlaysFirstThenCameraCanvasesFromTheFront) {
    CameraCanvas->SetSortOrder(10);
    Canvas* front = MakeCanvas("Front");
    front->SetWorldCamera(MainCamera);
    front->SetSortOrder(20);
    Graphic* frontImage = Solid(front, {1080, 1920}, {}, Color::White());
    Graphic* backImage = CameraCanvas->GetNode()->Child(0)->GetComponent<Image>();
    Graphic* overlayImage = Overlay->GetNode()->Child(0)->GetComponent<Image>();
    Step();

    EXPECT_EQ(TargetsAt(OVERLAY_SPOT), (std::vector<Graphic*>{overlayImage, frontImage, backImage}));
    EXPECT_EQ(TargetsAt(BACKGROUND_SIDE), (std::vector<Graphic*>{frontImage, backImage}));
    std::vector<RaycastHit> first;
    CanvasRegistry::RaycastAll(OVERLAY_SPOT, first, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Target, overlayImage);
}

TEST_F(CameraCanvasTest, ADisabledCameraHidesItsCanvasesFromSightAndPointer) {
    CameraCanvas->SetSortOrder(50);
    MainCamera->SetEnabled(false);
    FramePixels p = Frame();
    EXPECT_TRUE(Near(At(p, TILE_SIDE), GREEN));
    EXPECT_TRUE(Near(At(p, BACKGROUND_SIDE), RED));
    EXPECT_TRUE(TargetsAt(BACKGROUND_SIDE).empty());
    EXPECT_EQ(CameraCanvas->WorldCamera(), MainCamera) << "the canvas keeps its camera";

    MainCamera->GetNode()->SetActive(false);
    MainCamera->SetEnabled(true);
    EXPECT_TRUE(Near(At(Frame(), BACKGROUND_SIDE), RED)) << "an inactive camera node hides them too";

    MainCamera->GetNode()->SetActive(true);
    p = Frame();
    EXPECT_TRUE(Near(At(p, BACKGROUND_SIDE), BLUE));
    EXPECT_EQ(TargetsAt(BACKGROUND_SIDE).size(), 1u);
}

TEST_F(CameraCanvasTest, ACanvasWhoseCameraIsDestroyedIsAnOverlayAgain) {
    CameraCanvas->SetSortOrder(-95);
    EXPECT_TRUE(Near(At(Frame(), TILE_SIDE), GREEN));
    Node::Destroy(MainCamera->GetNode());
    Step(); // the camera goes at the end of this frame
    const FramePixels p = Frame();
    EXPECT_EQ(CameraCanvas->WorldCamera(), nullptr);
    EXPECT_TRUE(CameraCanvas->IsOverlay());
    EXPECT_TRUE(Near(At(p, TILE_SIDE), BLUE)) << "over every sprite";
    EXPECT_TRUE(Near(At(p, OVERLAY_SPOT), BLUE)) << "and ordered with the overlays by its sort order";
}

TEST_F(CameraCanvasTest, TheStandInCameraOfASceneWithoutOneLeavesTheCanvasAnOverlay) {
    Node::DestroyImmediate(MainCamera->GetNode());
    Camera& standIn = Camera::Main();
    ASSERT_EQ(standIn.GetNode(), nullptr);
    CameraCanvas->SetSortOrder(-95);
    CameraCanvas->SetWorldCamera(&standIn);
    EXPECT_EQ(CameraCanvas->WorldCamera(), nullptr);
    EXPECT_TRUE(Near(At(Frame(), TILE_SIDE), BLUE));
}

} // namespace
