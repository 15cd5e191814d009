// The size the show draws at: the window's own on a GPU, smaller on a software rasterizer by
// the estimate of what holds 30 frames a second, never below the least height, and the line
// that says so.
#include "app/render_size.h"

#include <gtest/gtest.h>

namespace {

RenderSizeQuestion software(int width, int height, unsigned cores)
{
    RenderSizeQuestion question;
    question.window = RenderSize{width, height};
    question.cores = cores;
    question.softwareRasterizer = true;
    return question;
}

}  // namespace

TEST(RenderSize, SoftwareRasterizersAreKnownByTheirNames)
{
    EXPECT_TRUE(isSoftwareRasterizer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRasterizer("softpipe"));
    EXPECT_TRUE(isSoftwareRasterizer(
        "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)"));
    EXPECT_FALSE(isSoftwareRasterizer("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
    EXPECT_FALSE(isSoftwareRasterizer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(isSoftwareRasterizer(""));
}

TEST(RenderSize, AGpuOrTheOverrideKeepsTheWindowsOwnSize)
{
    RenderSizeQuestion gpu = software(1920, 1080, 2);
    gpu.softwareRasterizer = false;
    EXPECT_EQ(chooseRenderSize(gpu), (RenderSize{1920, 1080}));
    EXPECT_EQ(renderSizeLine("NVIDIA GeForce RTX 3060", gpu, RenderSize{1920, 1080}), "");

    RenderSizeQuestion asked = software(1920, 1080, 2);
    asked.fullResolutionAsked = true;
    EXPECT_EQ(chooseRenderSize(asked), (RenderSize{1920, 1080}));
    EXPECT_EQ(renderSizeLine("llvmpipe", asked, RenderSize{1920, 1080}),
              "show: llvmpipe is a software rasterizer; the window is 1920x1080, drawn at its full size as "
              "SHOW_FULL_RESOLUTION=1 asks");
    // A window small enough for the cores is drawn whole.
    EXPECT_EQ(chooseRenderSize(software(640, 360, 16)), (RenderSize{640, 360}));
}

TEST(RenderSize, ASoftwareRasterizerDrawsFewerPixelsTheFewerItsCores)
{
    const RenderSize two = chooseRenderSize(software(1920, 1080, 2));
    const RenderSize eight = chooseRenderSize(software(1920, 1080, 8));
    const RenderSize sixteen = chooseRenderSize(software(1920, 1080, 16));
    EXPECT_LT(two.height, eight.height);
    EXPECT_LT(eight.height, sixteen.height);
    EXPECT_LE(sixteen.height, 1080);
    // The rasterizer uses at most 16 threads: more cores buy nothing.
    EXPECT_EQ(chooseRenderSize(software(1920, 1080, 64)), sixteen);
    for (RenderSize size : {two, eight, sixteen}) {
        EXPECT_EQ(size.width % 4, 0);
        EXPECT_EQ(size.height % 4, 0);
        EXPECT_NEAR(double(size.width) / size.height, 16.0 / 9.0, 0.03);
    }
    EXPECT_EQ(renderSizeLine("llvmpipe (LLVM 15.0.6, 256 bits)", software(1920, 1080, 8), eight),
              "show: llvmpipe (LLVM 15.0.6, 256 bits) is a software rasterizer; the window is 1920x1080, drawn at " +
                  std::to_string(eight.width) + "x" + std::to_string(eight.height) +
                  " and scaled up to hold 30 frames a second (SHOW_FULL_RESOLUTION=1 draws at the full size)");
}

TEST(RenderSize, NeverBelowTheLeastHeightNorAboveTheWindow)
{
    // Two cores and a full-HD window, or one core and 4K: the estimate asks for less than the
    // picture holds together at.
    EXPECT_EQ(chooseRenderSize(software(1920, 1080, 2)), (RenderSize{384, kLeastRenderHeight}));
    EXPECT_EQ(chooseRenderSize(software(3840, 2160, 1)), (RenderSize{384, kLeastRenderHeight}));
    // A window shorter than the least height is drawn at its own size.
    EXPECT_EQ(chooseRenderSize(software(2000, 200, 1)), (RenderSize{2000, 200}));
    EXPECT_EQ(chooseRenderSize(software(0, 0, 2)), (RenderSize{0, 0}));
}
