// RenderTexture: an off-screen colour image with a depth buffer that a camera
// can render into, and whose pixels can be read back to the CPU. Without GL it
// keeps its size and reads back as clear black.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"

namespace glb {

class Texture;

class RenderTexture {
public:
    // Sizes below 1 are logged and made 1. depthBits 0 = no depth buffer, else 24.
    static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits = 24);
    RenderTexture(int width, int height, int depthBits);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

    // width * height pixels, bottom-up (row 0 is the bottom of the image).
    std::vector<Color32> readPixels() const;
    // Copies the image into level 0 of `into` (which must be the same size, or
    // is logged and left alone).
    bool readInto(Texture& into) const;
    // The colour image as a texture (to show it on a material or in the UI).
    // Its CPU pixels are not kept up to date: use readPixels for that.
    const std::shared_ptr<Texture>& texture() const { return color_; }

    // ---- renderer use ----
    // Binds the framebuffer (made on first use); false without GL.
    bool bind();

private:
    struct Gpu;
    int width_, height_, depthBits_;
    std::shared_ptr<Texture> color_;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace glb
