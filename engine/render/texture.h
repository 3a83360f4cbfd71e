// Textures: RGBA8 pixels kept on the CPU per mip level (read, write, paint),
// and a GL copy made by upload() when there is GL. Without GL (the "none"
// backend) everything but the GL copy works the same.
//
// Pixel rows go bottom-up: pixel (0, 0) is the bottom-left corner, the one at
// texture coordinate (0, 0), so a ray hit's texture coordinate (u, v) is pixel
// (u * width, v * height). PNG files (top-down) are flipped when loaded and
// saved; fromTopDownRows() does the same for images made top-down in code
// (text from a font rasteriser, for instance).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace glb {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    // A w x h texture filled with `fill`; with `mipChain` it has the full chain
    // of levels down to 1x1 (all filled). Sizes below 1 are logged and made 1.
    static std::shared_ptr<Texture> create(int width, int height, Color32 fill = {255, 255, 255, 255},
                                           bool mipChain = false);
    // A small texture of one colour.
    static std::shared_ptr<Texture> solid(Color32 color);
    // The w x h pixels given bottom-up; a span of the wrong size is logged and
    // gives a white texture of that size.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::span<const Color32> bottomUp);
    // The same from rows given top-down (row 0 is the top of the image).
    static std::shared_ptr<Texture> fromTopDownRows(int width, int height, std::span<const Color32> topDown);
    // Reads a PNG file (any colour type is expanded to RGBA8). A missing or
    // bad file is logged and gives null.
    static std::shared_ptr<Texture> loadPng(const std::string& path);

    Texture(int width, int height, Color32 fill, bool mipChain);  // use create()
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width(int mip = 0) const;
    int height(int mip = 0) const;
    int mipCount() const { return static_cast<int>(levels_.size()); }

    // The pixels of a level, bottom-up, width(mip) * height(mip) of them.
    // Writing through the span changes the CPU copy only: call upload() after.
    // A mip out of range is logged and gives an empty span.
    std::span<Color32> pixels(int mip = 0);
    std::span<const Color32> pixels(int mip = 0) const;
    // Replaces a level; a span of the wrong size is logged and ignored (false).
    bool setPixels(std::span<const Color32> pixels, int mip = 0);
    // Out of range coordinates or mip are ignored (setPixel) or read as clear
    // black (getPixel); no log, painters clip by trying.
    void setPixel(int x, int y, Color32 color, int mip = 0);
    Color32 getPixel(int x, int y, int mip = 0) const;
    // Bilinear sample at a texture coordinate (0..1 across the texture, wrapped
    // or clamped by the wrap mode), as a float colour.
    Color sample(float u, float v, int mip = 0) const;

    // Rebuilds levels 1.. from level 0 by 2x2 averaging, making the full chain
    // down to 1x1 if the texture had none.
    void generateMips();
    // Drops every level but 0.
    void clearMips();

    // Fades every pixel of a level towards opaque black (fade.h: each channel
    // keeps keep/256 of itself). A level that a fade no longer changes is
    // remembered as settled and later fades of it cost nothing, until a write
    // that is not already settled (black marks are) touches it again. False
    // for a mip out of range (logged).
    bool fadeTowardsBlack(int mip, int keep);

    // With GPU mips, uploads copy level 0 only and GL rebuilds the levels past
    // it; the CPU levels past 0 are still there to read and paint. For
    // textures painted every frame (the ground under the plough).
    void setGpuMips(bool on);
    bool gpuMips() const { return gpuMips_; }

    // Asks for what changed since the last upload to be copied to GL: the
    // changed rows of level 0 and every other changed level. The copy is made
    // when the renderer next binds the texture (glHandle), so a texture
    // painted several times in a frame is copied once, just before it is
    // drawn. A no-op without GL or when nothing changed. CPU changes do not
    // show on the GPU until this is called (a texture's first use aside).
    void upload();
    // Copies only a level now (after painting it); creates the GL texture if needed.
    void uploadLevel(int mip);

    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    void setFilter(TextureFilter f);
    void setWrap(TextureWrap w);

    // Whether every pixel of level 0 is fully opaque (alpha 255): what is
    // drawn with it needs no blending. Worked out again after a change.
    bool opaque() const;

    // Where it was loaded from ("" when made in code); for logs.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Writes level 0 as a PNG file (top-down as usual). False and a logged
    // error when the file cannot be written.
    bool savePng(const std::string& path) const;
    // The same for any bottom-up pixels, at the encoder's fast setting
    // (compression level 1, every row filtered with SUB). The size written
    // goes to *bytes when given. Safe to call from any thread.
    static bool writePng(const std::string& path, int width, int height, std::span<const Color32> bottomUp,
                         std::size_t* bytes = nullptr);

    // ---- renderer use ----
    // The GL texture name, uploading first if it was never uploaded; 0 without GL.
    unsigned glHandle() const;
    // Bumped by every CPU change; the renderer compares it with the uploaded one.
    uint64_t version() const { return version_; }
    uint64_t uploadedVersion() const { return uploadedVersion_; }

private:
    struct Level {
        int width = 1, height = 1;
        std::vector<Color32> pixels;
        int settledKeep = -1;  // a fade with this keep changes nothing in the level (-1: not known)
    };
    // Every CPU change: the version moves on and the changed rows (of level 0)
    // or levels (past 0) wait for the next upload.
    void touch();
    void touchRows(int mip, int firstRow, int lastRow);
    void applyParams() const;
    void uploadNow(int onlyLevel) const;
    bool waitingForUpload() const;

    std::vector<Level> levels_;
    TextureFilter filter_ = TextureFilter::Bilinear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::string name_;
    uint64_t version_ = 1;
    // The GL copy, made lazily (glHandle() may be called on a const texture).
    mutable uint64_t uploadedVersion_ = 0;
    mutable unsigned gl_ = 0;          // GL texture name, 0 = none
    mutable uint64_t glContext_ = 0;   // the GL context generation gl_ belongs to
    mutable int glLevels_ = 0;         // levels allocated on the GL side
    mutable int glWidth_ = 0, glHeight_ = 0;
    mutable bool paramsDirty_ = true;
    mutable bool uploadWanted_ = false;
    mutable uint64_t opaqueVersion_ = 0;  // the version `opaque_` was worked out for (0: never)
    mutable bool opaque_ = false;         // upload() was called: copy on the next bind
    bool gpuMips_ = false;
    // Waiting for the next upload: rows [dirtyFirst_, dirtyLast_) of level 0
    // and a bit per level past 0 (levels past 31 go with level 31's bit).
    mutable int dirtyFirst_ = 0, dirtyLast_ = 0;
    mutable uint32_t dirtyLevels_ = 0;
};

}  // namespace glb
