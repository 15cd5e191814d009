#pragma once
// Where no GPU draws the show, a software rasterizer (Mesa's llvmpipe or softpipe, Google's
// SwiftShader) does, on the processor's cores, and its cost grows with the pixels drawn. At a
// desktop's full size it would play the music over a slideshow. So on such a rasterizer the
// show draws at a smaller size, chosen to hold 30 frames a second, and the present scales it
// up to the window. A GPU draws at the window's own size, as does `capture` always.
#include <string>

struct RenderSize {
    int width = 0;
    int height = 0;
    bool operator==(const RenderSize& other) const { return width == other.width && height == other.height; }
};

// True where the GL_RENDERER string names a software rasterizer.
bool isSoftwareRasterizer(const std::string& renderer);

struct RenderSizeQuestion {
    RenderSize window;
    unsigned cores = 1;  // the processor's logical cores, which the rasterizer uses
    bool softwareRasterizer = false;
    bool fullResolutionAsked = false;  // SHOW_FULL_RESOLUTION=1
};

// The size to draw at. The estimate is of the worst scene's frame on llvmpipe as measured on a
// two-core machine: a cost per frame, per pixel drawn and per window pixel presented, divided
// among the cores. Never
// smaller than kLeastRenderHeight rows (the window's own where it is smaller): below that the
// lettering of the credits and the thin speed lines break into blocks.
RenderSize chooseRenderSize(const RenderSizeQuestion& question);
constexpr int kLeastRenderHeight = 216;

// The start-up line that says what was chosen, for a software rasterizer; empty for a GPU.
std::string renderSizeLine(const std::string& renderer, const RenderSizeQuestion& question, RenderSize chosen);

// The environment variable that keeps the window's own size on a software rasterizer.
constexpr const char* fullResolutionVariable = "SHOW_FULL_RESOLUTION";
