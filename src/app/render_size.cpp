#include "app/render_size.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Measured on llvmpipe (2 cores of an AMD EPYC, 256-bit vectors), in microseconds of one core:
// the slowest scene (the fireworks) costs 4800 a frame plus 0.376 a pixel drawn (headless, at
// 192x108, 384x216 and 640x360); the window costs 0.03 a pixel for the anti-aliasing, the
// upscale and the copy to the screen (in Xvfb at 1280x720 and 1920x1080).
constexpr double kCoreMicrosecondsPerFrame = 4800.0;
constexpr double kCoreMicrosecondsPerRenderPixel = 0.376;
constexpr double kCoreMicrosecondsPerWindowPixel = 0.03;
// 30 frames a second with a tenth to spare for the scenes' slower moments.
constexpr double kFrameBudgetMicroseconds = 30000.0;
// llvmpipe runs at most 16 threads of rasterization.
constexpr unsigned kMostRasterizerThreads = 16;
// Not worth scaling for less than this share of the window's width.
constexpr double kLeastWorthwhileReduction = 0.92;

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Rounded to a multiple of 4, so that the half and quarter sizes divide it exactly.
int roundToFour(double value)
{
    return std::max(4, int(std::lround(value / 4.0)) * 4);
}

std::string sizeText(RenderSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

bool isSoftwareRasterizer(const std::string& renderer)
{
    const std::string name = lowercase(renderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swiftshader") != std::string::npos;
}

RenderSize chooseRenderSize(const RenderSizeQuestion& question)
{
    const RenderSize window = question.window;
    if (!question.softwareRasterizer || question.fullResolutionAsked || window.width <= 0 || window.height <= 0)
        return window;
    const double cores = double(std::clamp(question.cores, 1u, kMostRasterizerThreads));
    const double windowPixels = double(window.width) * double(window.height);
    const double budget =
        kFrameBudgetMicroseconds * cores - kCoreMicrosecondsPerFrame - windowPixels * kCoreMicrosecondsPerWindowPixel;
    const double renderPixels = std::max(0.0, budget / kCoreMicrosecondsPerRenderPixel);
    const double reduction = std::sqrt(renderPixels / windowPixels);
    if (reduction >= kLeastWorthwhileReduction)
        return window;

    const int leastHeight = std::min(kLeastRenderHeight, window.height);
    const int height = std::min(window.height, std::max(roundToFour(window.height * reduction), leastHeight));
    const int width = std::min(window.width, roundToFour(double(window.width) * height / window.height));
    return RenderSize{width, height};
}

std::string renderSizeLine(const std::string& renderer, const RenderSizeQuestion& question, RenderSize chosen)
{
    if (!question.softwareRasterizer)
        return "";
    std::string line = "show: " + renderer + " is a software rasterizer; the window is " + sizeText(question.window);
    if (chosen == question.window)
        return line + ", drawn at its full size" +
               (question.fullResolutionAsked ? " as " + std::string(fullResolutionVariable) + "=1 asks" : "");
    return line + ", drawn at " + sizeText(chosen) + " and scaled up to hold 30 frames a second (" +
           fullResolutionVariable + "=1 draws at the full size)";
}
