// PNG and other picture files through SDL_image, scanned for opacity and a single colour.
#include "platform/sdl/PictureDecoding.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/threads/MainThread.h"
#include "platform/threads/SharedWork.h"
#include "platform/threads/WorkerPool.h"

namespace Engine::Sdl {

// Works in ARGB8888 first, whatever the file held, so both scans can read a pixel as one Uint32.
// On failure only `error` is filled in.
DecodedPicture DecodePicture(const std::string& path, Uint32 opaqueFormat) {
    DecodedPicture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // Freeing null is a no-op, so this also covers a failed load.
    SDL_FreeSurface(loaded);
    if (!argb) {
        picture.error = IMG_GetError();  // SDL's error text is per thread
        return picture;
    }
    picture.opaque = true;
    bool uniform = true;
    const auto* first = static_cast<const Uint32*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // Alpha is the top byte: 0x80FF0000 >> 24 gives 0x80, which clears `opaque` for good.
            picture.opaque = picture.opaque && (row[x] >> 24) == 0xFF;
            uniform = uniform && row[x] == *first;
        }
    }
    // With no pixels `uniform` would still be true, so the size test keeps *first from being read.
    if (uniform && argb->w > 0 && argb->h > 0) picture.uniform = *first;
    if (picture.opaque && opaqueFormat != SDL_PIXELFORMAT_ARGB8888) {
        // If this conversion fails the ARGB surface is kept, so an opaque picture can still arrive
        // as ARGB8888.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(argb, opaqueFormat, 0)) {
            SDL_FreeSurface(argb);
            argb = converted;
        }
    }
    picture.pixels = argb;
    return picture;
}

std::vector<DecodedPicture> DecodePictures(std::span<const std::string> paths, Uint32 opaqueFormat) {
    // Sized up front so each index writes its own slot, which keeps the order without a lock.
    std::vector<DecodedPicture> results(paths.size());
    RunSharedWork(paths.size(), [&](std::size_t i) {
        results[i] = DecodePicture(paths[i], opaqueFormat);
        // SDL keeps its error text per thread and frees it only for threads it started itself.
        if (!MainThread::IsMainThread()) SDL_TLSCleanup();
    });
    return results;
}

std::future<DecodedPicture> DecodePictureSoon(std::string path, Uint32 opaqueFormat) {
    // A packaged_task is move-only; sharing it makes the submitted lambda copyable and leaves it
    // runnable here if Submit refuses.
    auto task = std::make_shared<std::packaged_task<DecodedPicture()>>([path = std::move(path), opaqueFormat] {
        DecodedPicture decoded = DecodePicture(path, opaqueFormat);
        if (!MainThread::IsMainThread()) SDL_TLSCleanup();
        return decoded;
    });
    std::future<DecodedPicture> result = task->get_future();
    if (!WorkerPool::Shared().Submit([task] { (*task)(); })) (*task)();  // the pool is gone: here and now
    return result;
}

}  // namespace Engine::Sdl
