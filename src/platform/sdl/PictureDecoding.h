// Picture files decoded into 32-bit surfaces, on any thread, several at once on the worker pool.
#pragma once

#include <SDL_stdinc.h>

#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Engine::Sdl {

struct DecodedPicture {
    SDL_Surface* pixels = nullptr;         // owned by the receiver; null: the file could not be decoded
    bool opaque = false;                   // every pixel's alpha is 255
    std::optional<std::uint32_t> uniform;  // every pixel is this ARGB colour
    std::string error;                     // why pixels is null
};

// ARGB8888, or `opaqueFormat` for a picture without any transparency (so it is copied without conversion).
DecodedPicture DecodePicture(const std::string& path, Uint32 opaqueFormat);

// The files decoded in parallel (RunSharedWork), results in the order of `paths`.
std::vector<DecodedPicture> DecodePictures(std::span<const std::string> paths, Uint32 opaqueFormat);

// The file decoded on the shared worker pool; get() waits for it (in the browser it has run already).
std::future<DecodedPicture> DecodePictureSoon(std::string path, Uint32 opaqueFormat);

}  // namespace Engine::Sdl
