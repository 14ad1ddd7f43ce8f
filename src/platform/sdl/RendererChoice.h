// Which SDL renderer to create: a GPU renderer when there is a real GPU, SDL's software renderer otherwise.
//
// Without a GPU, SDL's OpenGL renderer (and its accelerated window framebuffer) runs on Mesa's software
// rasteriser and costs about ten times the resident memory of SDL's own software renderer with
// framebuffer acceleration off, and draws no faster. So the software renderer is chosen when running
// headless, when no GPU device node exists, or when the OpenGL driver names a software rasteriser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Sdl {

enum class RendererRequest { Auto, Software, Accelerated };
enum class RendererKind { Software, Accelerated };

struct RendererDecision {
    RendererKind kind = RendererKind::Software;
    std::string reason;  // for the log line
};

// llvmpipe, softpipe, swrast, "Software Rasterizer" and "Apple Software Renderer": no GPU behind them.
bool IsSoftwareRasteriser(std::string_view glRendererName);

// glRendererName: what GL_RENDERER reads on this machine, nullopt when no OpenGL context could be made.
RendererDecision ChooseRenderer(RendererRequest request, bool headless, bool hasGpuDevice,
                                const std::optional<std::string>& glRendererName);

// /dev/dri/renderD* or /dev/nvidia0 exists.
bool HasGpuDevice();
// Makes a hidden 1x1 OpenGL window and reads GL_RENDERER; SDL's video must be initialised.
std::optional<std::string> ProbeGlRenderer();

}  // namespace Engine::Sdl
