// Renderer choice: the decision table and the OpenGL probe.
#include "platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Engine::Sdl {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // signed char gives for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRendererName) {
    const std::string name = Lower(glRendererName);
    // The markers are lower case to match the lowered name, and a substring is enough: "Apple
    // Software Renderer" contains the last marker once lowered.
    for (std::string_view marker : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer"})
        if (name.find(marker) != std::string::npos) return true;
    return false;
}

RendererDecision ChooseRenderer(RendererRequest request, bool headless, bool hasGpuDevice,
                                const std::optional<std::string>& glRendererName) {
    // An explicit request wins over every later check, so Accelerated is returned even when
    // headless or without a GPU device. Further down, the null test must stay ahead of the
    // dereferences of glRendererName.
    if (request == RendererRequest::Software) return {RendererKind::Software, "asked for"};
    if (request == RendererRequest::Accelerated) return {RendererKind::Accelerated, "asked for"};
    if (headless) return {RendererKind::Software, "headless"};
    if (!hasGpuDevice) return {RendererKind::Software, "no GPU device"};
    if (!glRendererName) return {RendererKind::Software, "no OpenGL context"};
    if (IsSoftwareRasteriser(*glRendererName))
        return {RendererKind::Software, "OpenGL runs on the software rasteriser " + *glRendererName};
    return {RendererKind::Accelerated, "GPU " + *glRendererName};
}

bool HasGpuDevice() {
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidia0", error)) return true;
    // With the error_code overloads a missing or unreadable directory ends the search with false
    // instead of throwing.
    std::filesystem::directory_iterator it("/dev/dri", error), end;
    for (; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("renderD")) return true;
    return false;
}

std::optional<std::string> ProbeGlRenderer() {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return std::nullopt;
    std::optional<std::string> name;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        // Looking the function up at run time avoids linking OpenGL here; it needs the context
        // just made current by SDL_GL_CreateContext. The driver owns the text, so it is copied
        // before the context is deleted.
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* text = getString(kGlRenderer)) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return name;
}

}  // namespace Engine::Sdl
