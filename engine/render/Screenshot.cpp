/*
 * Collects capture requests until the pipeline has a finished frame, then reads that frame back
 * and writes a PNG for each request. Save does one file on its own; SaveRequested drains the
 * shared queue through it and reports each result.
 */
#include "engine/render/Screenshot.h"

#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"

namespace Engine {
namespace {

struct PendingShot {
    std::filesystem::path File;
    std::function<void(bool)> Done;
};

std::vector<PendingShot>& Requests() {
    static std::vector<PendingShot> requests;
    return requests;
}

std::uint64_t& Captures() {
    static std::uint64_t captures = 0;
    return captures;
}

} // namespace

bool Screenshot::Save(const RenderDevice& device, const std::filesystem::path& file) {
    FramePixels pixels;
    if (!device.ReadPixels(pixels))
        return false;
    // The surface borrows the vector's memory, so `pixels` must outlive it. Rows are packed: 540
    // pixels give a pitch of 2160 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Data.data(), pixels.Width, pixels.Height,
                                                              32, pixels.Width * 4, SDL_PIXELFORMAT_RGBA32);
    // Written beside the target and renamed over it, so a screenshot path never writes
    // through a link or turns a device or pipe into a plain file.
    const bool saved = surface && AtomicFile::WriteWith(file, [surface](const std::filesystem::path& temp) {
                           return IMG_SavePNG(surface, temp.c_str()) == 0;
                       });
    // A surface that could not be created ends here too; freeing null is harmless.
    if (!saved)
        Log::Error("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void Screenshot::Request(std::filesystem::path file, std::function<void(bool)> done) {
    Requests().push_back({std::move(file), std::move(done)});
}

bool Screenshot::Pending() {
    return !Requests().empty();
}

void Screenshot::CancelRequests() {
    Requests().clear();
}

std::uint64_t Screenshot::CapturesTaken() {
    return Captures();
}

void Screenshot::SaveRequested(const RenderDevice& device) {
    if (Requests().empty())
        return;
    // Counts frames, not files: three requests served together add one, even if saving fails.
    ++Captures();
    // The queue is emptied before callbacks run, so a Request made inside one waits for the next
    // frame and cannot disturb this loop.
    std::vector<PendingShot> requests;
    requests.swap(Requests());
    for (PendingShot& r : requests) {
        const bool saved = Save(device, r.File);
        if (r.Done)
            r.Done(saved);
    }
}

} // namespace Engine
