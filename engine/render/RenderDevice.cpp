#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/SoftwareBlit.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// Devices alive now, so a texture can tell whether its upload still exists: a renderer
// frees all of its textures when it is destroyed.
std::vector<RenderDevice*>& LiveDevices() {
    static std::vector<RenderDevice*> devices;
    return devices;
}

// Uploads are tagged with serials, not pointers, because a new device may get the address of a
// destroyed one. The first serial is 1, leaving 0 for no device.
std::uint64_t g_nextSerial = 0;

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't meet get a size of zero, not a negative one: spans 0…10 and 20…30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// How far off the axes a quad's transform may be and still count as not turned: a few
// hundredths of a pixel across the largest screen.
constexpr float AXIS_TOLERANCE = 1e-5f;

// The smallest box around the points added to it.
struct Bounds {
    // Starting inside out lets the first point set all four sides.
    float MinX = INFINITY, MinY = INFINITY, MaxX = -INFINITY, MaxY = -INFINITY;
    void Add(float x, float y) {
        MinX = std::min(MinX, x);
        MinY = std::min(MinY, y);
        MaxX = std::max(MaxX, x);
        MaxY = std::max(MaxY, y);
    }
};

// The quad's texture pixels: its region, or the whole image.
RectF RegionOf(const Quad& quad) {
    if (!quad.Region.Empty() || !quad.Image)
        return quad.Region;
    return {0, 0, float(quad.Image->Width()), float(quad.Image->Height())};
}

// Whole pixels covering the rectangle, so a clip never cuts into a pixel it touches.
SDL_Rect Covering(const RectF& r) {
    // A span from 0.5 to 10.5 becomes 0 to 11. Floor matters left of the origin, where a plain
    // cast would turn -0.5 into 0 and lose a pixel.
    const int x0 = static_cast<int>(std::floor(r.X)), y0 = static_cast<int>(std::floor(r.Y));
    const int x1 = static_cast<int>(std::ceil(r.X + r.W)), y1 = static_cast<int>(std::ceil(r.Y + r.H));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::ForWindowRenderer(SDL_Renderer* renderer) {
    if (!renderer)
        return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, nullptr));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0)
        width = HEADLESS_WIDTH;
    if (height <= 0)
        height = HEADLESS_HEIGHT;
    // ARGB: SDL's software blitters have their fast paths for it, tinted and faded draws too.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::Error(std::string("cannot create the headless renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    Screen::SetSize(width, height);
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, surface));
}

RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_serial(++g_nextSerial), m_renderer(renderer), m_surface(surface) {
    SDL_RendererInfo info{};
    m_software =
        surface || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_clips.reserve(16);
    RefreshSize();
    LiveDevices().push_back(this);
}

RenderDevice::~RenderDevice() {
    std::erase(LiveDevices(), this);
    // A window's renderer belongs to the window, and so do the uploads made to it.
    if (!m_surface)
        return;
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void RenderDevice::ReleaseUpload(const Texture& texture) {
    if (!texture.m_upload)
        return;
    for (RenderDevice* device : LiveDevices())
        if (device->m_serial == texture.m_uploadDevice)
            SDL_DestroyTexture(texture.m_upload);
    texture.m_upload = nullptr;
    texture.m_uploadDevice = 0;
}

SDL_Texture* RenderDevice::Upload(const Texture& texture) {
    if (texture.m_upload && texture.m_uploadDevice == m_serial) {
        if (texture.m_uploadStale && texture.m_surface)
            SDL_UpdateTexture(texture.m_upload, nullptr, texture.m_surface->pixels, texture.m_surface->pitch);
        texture.m_uploadStale = false;
        return texture.m_upload;
    }
    ReleaseUpload(texture);
    // Pixels let go of after an earlier upload are decoded again for this device.
    SDL_Surface* reread = texture.m_surface ? nullptr : IMG_Load(texture.m_file.c_str());
    SDL_Surface* pixels = texture.m_surface ? texture.m_surface : reread;
    if (!pixels) {
        Log::Error("cannot upload the image " + texture.m_file + ": " + IMG_GetError());
        return nullptr;
    }
    // An image from a file is stored in the headless frame's own format, so drawing it is a
    // straight copy or blend. Drawn pixels keep theirs, which their updates are written in.
    SDL_Surface* converted = nullptr;
    if (m_surface && !texture.m_file.empty() && pixels->format->format != m_surface->format->format)
        converted = SDL_ConvertSurfaceFormat(pixels, m_surface->format->format, 0);
    SDL_Texture* upload = SDL_CreateTextureFromSurface(m_renderer, converted ? converted : pixels);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(reread);
    if (!upload) {
        Log::Error(std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_BLEND);
    // SDL's software renderer scales smoothly only through temporary surfaces made on every
    // draw; art comes at the screen's density, so what it scales is small and brief.
    SDL_SetTextureScaleMode(upload, m_software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    texture.m_upload = upload;
    texture.m_uploadDevice = m_serial;
    texture.m_uploadStale = false;
    texture.m_uploadCopies = false;
    // The headless frame draws upright images from the pixels themselves, so they stay.
    if (!m_surface && !texture.m_file.empty() && texture.m_surface) {
        SDL_FreeSurface(texture.m_surface);
        texture.m_surface = nullptr;
    }
    return upload;
}

const SDL_Surface* RenderDevice::HeadlessPixels(const Texture& texture) {
    if (!texture.m_surface) {
        texture.m_surface = IMG_Load(texture.m_file.c_str());
        if (!texture.m_surface) {
            Log::Error("cannot read the image " + texture.m_file + " again: " + IMG_GetError());
            return nullptr;
        }
    }
    // Images from files are turned into the frame's format once; drawn pixels are redrawn in
    // their own, which the blitter reads as well.
    const Uint32 format = texture.m_surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        if (texture.m_file.empty())
            return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(texture.m_surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted)
            return nullptr;
        SDL_FreeSurface(texture.m_surface);
        texture.m_surface = converted;
    }
    return texture.m_surface;
}

SDL_Rect RenderDevice::ClipBounds() const {
    return m_clips.empty() ? SDL_Rect{0, 0, m_width, m_height} : m_clips.back();
}

void RenderDevice::RefreshSize() {
    // A window draws into its viewport (the portrait screen inside a wider window).
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    if (viewport.w > 0 && viewport.h > 0) {
        m_width = viewport.w;
        m_height = viewport.h;
        return;
    }
    SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
}

void RenderDevice::BeginFrame(Color background) {
    RefreshSize();
    m_clips.clear();
    ApplyClip();
    // A frame is opaque whatever the background's alpha says.
    if (m_surface) {
        SDL_RenderFlush(m_renderer);
        SDL_FillRect(m_surface, nullptr,
                     SDL_MapRGBA(m_surface->format, ToByte(background.r), ToByte(background.g),
                                 ToByte(background.b), 255));
        return;
    }
    // Only the viewport: SDL's clear would paint the bars beside it too.
    SDL_SetRenderDrawColor(m_renderer, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    const SDL_Rect all{0, 0, m_width, m_height};
    SDL_RenderFillRect(m_renderer, &all);
}

void RenderDevice::Present() {
    SDL_RenderPresent(m_renderer);
}

void RenderDevice::DrawQuad(const Quad& quad) {
    m_mesh.BuildSimple(quad.Rect);
    DrawMesh(quad, m_mesh);
}

void RenderDevice::DrawSliced(const Quad& quad, const SpriteBorder& border, float borderScale) {
    const RectF region = RegionOf(quad);
    if (!quad.Image || region.Empty() || border.IsZero()) {
        DrawQuad(quad);
        return;
    }
    const SpriteBorder units{border.Left * borderScale, border.Top * borderScale, border.Right * borderScale,
                             border.Bottom * borderScale};
    const SpriteBorder uv{border.Left / region.W, border.Top / region.H, border.Right / region.W,
                          border.Bottom / region.H};
    m_mesh.BuildSliced(quad.Rect, units, uv);
    if (!m_software) {
        DrawMesh(quad, m_mesh);
        return;
    }
    // In software each piece is drawn as a quad of its own, so the upright ones are blits and
    // none that the borders squeeze to nothing reaches SDL, whose software renderer takes such
    // a piece for a mirrored one and builds temporary surfaces to draw it.
    std::array<ImageMesh::Vertex, 16> grid;
    const auto built = m_mesh.Vertices();
    std::copy(built.begin(), built.begin() + static_cast<std::ptrdiff_t>(grid.size()), grid.begin());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const ImageMesh::Vertex& bottomLeft = grid[row * 4 + column];
            const ImageMesh::Vertex& topRight = grid[(row + 1) * 4 + column + 1];
            const RectF piece{bottomLeft.Position.x, bottomLeft.Position.y,
                              topRight.Position.x - bottomLeft.Position.x,
                              topRight.Position.y - bottomLeft.Position.y};
            // The texture's v runs down, so the piece's top has the smaller v; a flip mirrors
            // which part of the region the piece shows, and the piece is drawn mirrored too.
            float u0 = bottomLeft.Uv.x, u1 = topRight.Uv.x, v0 = topRight.Uv.y, v1 = bottomLeft.Uv.y;
            if (quad.FlipX)
                std::tie(u0, u1) = std::pair{1 - u1, 1 - u0};
            if (quad.FlipY)
                std::tie(v0, v1) = std::pair{1 - v1, 1 - v0};
            if (piece.Empty() || u1 <= u0 || v1 <= v0)
                continue;
            Quad part = quad;
            part.Rect = piece;
            part.Region = {region.X + u0 * region.W, region.Y + v0 * region.H, (u1 - u0) * region.W,
                           (v1 - v0) * region.H};
            m_piecesMeet = true;
            DrawQuad(part);
            m_piecesMeet = false;
        }
}

void RenderDevice::DrawFilled(const Quad& quad, FillMethod method, FillOrigin origin, float amount,
                              bool clockwise) {
    m_mesh.BuildFilled(quad.Rect, method, origin, amount, clockwise);
    DrawMesh(quad, m_mesh);
}

void RenderDevice::DrawMesh(const Quad& quad, const ImageMesh& mesh) {
    const SDL_Color color = ToSdl(quad.Tint);
    if (color.a == 0 || mesh.Indices().empty() || ClipIsEmpty())
        return;

    const RectF region = RegionOf(quad);
    const float texWidth = quad.Image ? float(quad.Image->Width()) : 1;
    const float texHeight = quad.Image ? float(quad.Image->Height()) : 1;
    std::array<SDL_Vertex, ImageMesh::MAX_VERTICES> vertices;
    Bounds screen, texels;
    const auto source = mesh.Vertices();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vec2 p = quad.ToScreen.Apply(source[i].Position);
        const float u = region.X + (quad.FlipX ? 1 - source[i].Uv.x : source[i].Uv.x) * region.W;
        const float v = region.Y + (quad.FlipY ? 1 - source[i].Uv.y : source[i].Uv.y) * region.H;
        vertices[i] = {{p.x, p.y}, color, {u / texWidth, v / texHeight}};
        screen.Add(p.x, p.y);
        texels.Add(u, v);
    }
    const SDL_Rect bounds = m_clips.empty() ? SDL_Rect{0, 0, m_width, m_height} : m_clips.back();
    if (screen.MaxX <= bounds.x || screen.MaxY <= bounds.y || screen.MinX >= bounds.x + bounds.w ||
        screen.MinY >= bounds.y + bounds.h)
        return;

    // A quad that is not turned is a blit, several times faster than two triangles in the
    // software renderer. Mirroring by the transform shows in the signs of its axes.
    const Affine2& m = quad.ToScreen;
    const bool upright = std::abs(m.b) + std::abs(m.c) <= AXIS_TOLERANCE * (std::abs(m.a) + std::abs(m.d));
    if (m_surface && source.size() == 4 && upright) {
        DrawUprightHeadless(quad, screen.MinX, screen.MinY, screen.MaxX, screen.MaxY, texels.MinX,
                            texels.MinY, texels.MaxX, texels.MaxY, color);
        return;
    }
    // A turned image in the headless frame is drawn from its own pixels too, so no image
    // needs an upload of its own there (and none is made, with its allocations, in play).
    if (m_surface && quad.Image && source.size() == 4) {
        const SDL_Surface* image = HeadlessPixels(*quad.Image);
        if (!image)
            return;
        // Corners 0, 1 and 3 of a simple quad: bottom left, bottom right, top left.
        auto at = [&](int i) { return SDL_FPoint{vertices[i].position.x, vertices[i].position.y}; };
        auto uv = [&](int i) {
            return SDL_FPoint{vertices[i].tex_coord.x * texWidth, vertices[i].tex_coord.y * texHeight};
        };
        const SDL_FPoint p0 = at(0), p1 = at(1), p3 = at(3), t0 = uv(0), t1 = uv(1), t3 = uv(3);
        BlitStyle style;
        style.R = color.r;
        style.G = color.g;
        style.B = color.b;
        style.A = color.a;
        SoftwareBlit::Turned(*image, *m_surface, p0, {p1.x - p0.x, p1.y - p0.y}, {p3.x - p0.x, p3.y - p0.y},
                             t0, {t1.x - t0.x, t1.y - t0.y}, {t3.x - t0.x, t3.y - t0.y}, ClipBounds(), style);
        return;
    }
    SDL_Texture* upload = quad.Image ? Upload(*quad.Image) : nullptr;
    if (quad.Image && !upload)
        return;
    if (source.size() == 4 && upright) {
        const SDL_FRect target{screen.MinX, screen.MinY, screen.MaxX - screen.MinX,
                               screen.MaxY - screen.MinY};
        if (!upload) {
            SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(m_renderer, &target);
            return;
        }
        const int x0 = static_cast<int>(std::lround(texels.MinX)),
                  y0 = static_cast<int>(std::lround(texels.MinY));
        const SDL_Rect texRect{x0, y0, static_cast<int>(std::lround(texels.MaxX)) - x0,
                               static_cast<int>(std::lround(texels.MaxY)) - y0};
        const int flip = ((m.a < 0) != quad.FlipX ? SDL_FLIP_HORIZONTAL : 0) |
                         ((m.d > 0) != quad.FlipY ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(upload, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(upload, color.a);
        const bool copies = quad.Image->IsOpaque() && color.a == 255;
        if (copies != quad.Image->m_uploadCopies) {
            SDL_SetTextureBlendMode(upload, copies ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            quad.Image->m_uploadCopies = copies;
        }
        if (!m_software) {
            SDL_RenderCopyExF(m_renderer, upload, &texRect, &target, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // In software, on whole pixels: an image drawn within a pixel of its own size is a
        // straight blit rather than a scaled one. Pieces of one image keep the edges they
        // share, so none of them moves.
        const int left = static_cast<int>(std::lround(screen.MinX)),
                  top = static_cast<int>(std::lround(screen.MinY));
        SDL_Rect pixels{left, top, static_cast<int>(std::lround(screen.MaxX)) - left,
                        static_cast<int>(std::lround(screen.MaxY)) - top};
        if (!m_piecesMeet && std::abs(pixels.w - texRect.w) <= 1 && std::abs(pixels.h - texRect.h) <= 1) {
            pixels.w = texRect.w;
            pixels.h = texRect.h;
        }
        if (flip == 0)
            SDL_RenderCopy(m_renderer, upload, &texRect, &pixels);
        else
            SDL_RenderCopyEx(m_renderer, upload, &texRect, &pixels, 0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_RenderGeometry(m_renderer, upload, vertices.data(), static_cast<int>(source.size()),
                       mesh.Indices().data(), static_cast<int>(mesh.Indices().size()));
    // The headless frame's other draws write its pixels directly, so SDL's goes first.
    if (m_surface)
        SDL_RenderFlush(m_renderer);
}

void RenderDevice::DrawUprightHeadless(const Quad& quad, float left, float top, float right, float bottom,
                                       float texLeft, float texTop, float texRight, float texBottom,
                                       SDL_Color color) {
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    SDL_Rect pixels{x0, y0, static_cast<int>(std::lround(right)) - x0,
                    static_cast<int>(std::lround(bottom)) - y0};
    if (!quad.Image) {
        SoftwareBlit::Fill(*m_surface, pixels, ClipBounds(), color.r, color.g, color.b, color.a);
        return;
    }
    const SDL_Surface* image = HeadlessPixels(*quad.Image);
    if (!image)
        return;
    const int u0 = static_cast<int>(std::lround(texLeft)), v0 = static_cast<int>(std::lround(texTop));
    const SDL_Rect texRect{u0, v0, static_cast<int>(std::lround(texRight)) - u0,
                           static_cast<int>(std::lround(texBottom)) - v0};
    // On whole pixels: an image drawn within a pixel of its own size is a straight blit
    // rather than a scaled one. Pieces of one image keep the edges they share.
    if (!m_piecesMeet && std::abs(pixels.w - texRect.w) <= 1 && std::abs(pixels.h - texRect.h) <= 1) {
        pixels.w = texRect.w;
        pixels.h = texRect.h;
    }
    const Affine2& m = quad.ToScreen;
    BlitStyle style;
    style.R = color.r;
    style.G = color.g;
    style.B = color.b;
    style.A = color.a;
    style.Copy = quad.Image->IsOpaque() && color.a == 255;
    style.FlipX = (m.a < 0) != quad.FlipX;
    style.FlipY = (m.d > 0) != quad.FlipY;
    SoftwareBlit::Image(*image, texRect, *m_surface, pixels, ClipBounds(), style);
}

void RenderDevice::FillRect(const RectF& screenRect, Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0 || screenRect.Empty() || ClipIsEmpty())
        return;
    if (m_surface) {
        const int x0 = static_cast<int>(std::lround(screenRect.X)),
                  y0 = static_cast<int>(std::lround(screenRect.Y));
        const SDL_Rect pixels{x0, y0, static_cast<int>(std::lround(screenRect.Right())) - x0,
                              static_cast<int>(std::lround(screenRect.Bottom())) - y0};
        SoftwareBlit::Fill(*m_surface, pixels, ClipBounds(), c.r, c.g, c.b, c.a);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{screenRect.X, screenRect.Y, screenRect.W, screenRect.H};
    SDL_RenderFillRectF(m_renderer, &rect);
}

void RenderDevice::PushClip(const RectF& screenRect) {
    const SDL_Rect rect = Covering(screenRect);
    // Stored already cut to its parent, so a nested clip can only narrow and the innermost entry
    // alone is enough to apply. Pushing 80…150 inside 0…100 stores 80…100.
    m_clips.push_back(m_clips.empty() ? rect : Intersect(m_clips.back(), rect));
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (m_clips.empty()) {
        Log::Error("PopClip without a matching PushClip");
        return;
    }
    m_clips.pop_back();
    // Puts the enclosing clip back, or lifts clipping once the stack is empty.
    ApplyClip();
}

void RenderDevice::ApplyClip() {
    // An empty clip is never handed to SDL, which could read it as "no clip": draws are
    // skipped instead while it is innermost.
    if (m_clips.empty())
        SDL_RenderSetClipRect(m_renderer, nullptr);
    else if (!ClipIsEmpty())
        SDL_RenderSetClipRect(m_renderer, &m_clips.back());
}

// Reads tightly packed rows of width × 4 bytes, at the size last fetched by RefreshSize. RGBA32
// means the byte order R, G, B, A on any machine, as FramePixels expects.
bool RenderDevice::ReadPixels(FramePixels& out) const {
    out.Width = m_width;
    out.Height = m_height;
    out.Data.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    if (m_width > 0 && m_height > 0 &&
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data.data(), m_width * 4) == 0)
        return true;
    Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
    // Leaves an empty frame, not half-filled data, so At returns transparent black everywhere.
    out = {};
    return false;
}

} // namespace Engine
