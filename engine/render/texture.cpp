// Texture: CPU pixel levels, PNG files and the GL copy.
#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "engine/render/fade.h"
#include "engine/render/gl.h"

namespace glb {
namespace {
// Averages four pixels channel by channel, alpha included. The sums are made in int, so four 255s
// fit, and the added 2 rounds halves up: 0, 0, 0 and 2 give 4 / 4 = 1 where plain division would
// give 0.
Color32 lerp32(Color32 a, Color32 b, Color32 c, Color32 d) {
    auto avg = [](int x, int y, int z, int w) { return static_cast<std::uint8_t>((x + y + z + w + 2) / 4); };
    return {avg(a.r, b.r, c.r, d.r), avg(a.g, b.g, c.g, d.g), avg(a.b, b.b, c.b, d.b),
            avg(a.a, b.a, c.a, d.a)};
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

Texture::Texture(int width, int height, Color32 fill, bool mipChain) {
    if (width < 1 || height < 1) {
        logError("texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not valid; made 1x1 instead");
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    // Level 0 is made whatever the arguments were, and the sizes raised above give it at least one
    // pixel. opaque() and savePng() use levels_[0] without a check, and sample() takes remainders
    // by the level's size.
    Level l;
    l.width = width;
    l.height = height;
    l.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    levels_.push_back(std::move(l));
    if (mipChain) {
        // Each level halves the one before, rounding down but not below 1: 5x3 is followed by 2x1
        // and then 1x1. generateMips() steps its sizes the same way.
        while (levels_.back().width > 1 || levels_.back().height > 1) {
            Level n;
            n.width = std::max(1, levels_.back().width / 2);
            n.height = std::max(1, levels_.back().height / 2);
            n.pixels.assign(static_cast<std::size_t>(n.width) * n.height, fill);
            levels_.push_back(std::move(n));
        }
    }
}

Texture::~Texture() {
    // A texture name belongs to the context that made it. Once the generation has moved on, the
    // same number may name another texture, so it is deleted only while the two still match.
    if (gl_ && glContext_ == gl::generation()) gl::deleteTexture(gl_);
}

std::shared_ptr<Texture> Texture::create(int width, int height, Color32 fill, bool mipChain) {
    return std::make_shared<Texture>(width, height, fill, mipChain);
}

std::shared_ptr<Texture> Texture::solid(Color32 color) {
    return create(4, 4, color);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::span<const Color32> bottomUp) {
    auto t = create(width, height);
    t->setPixels(bottomUp, 0);
    return t;
}

std::shared_ptr<Texture> Texture::fromTopDownRows(int width, int height, std::span<const Color32> topDown) {
    auto t = create(width, height);
    // Compared with the texture's own size, which create() may have raised: asked for 0x0 it is
    // 1x1, so an empty span is refused here and the white pixel stays.
    if (topDown.size() != static_cast<std::size_t>(t->width()) * t->height()) {
        logError("texture: " + std::to_string(topDown.size()) + " pixels given for a " +
                 std::to_string(width) + "x" + std::to_string(height) + " image");
        return t;
    }
    auto dst = t->pixels(0);
    // Row y is filled from row height - 1 - y. With 3 rows, the bottom row 0 comes from the last
    // given row, 2.
    for (int y = 0; y < t->height(); ++y)
        std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(t->height() - 1 - y) * t->width(),
                    t->width(), dst.begin() + static_cast<std::ptrdiff_t>(y) * t->width());
    return t;
}

int Texture::width(int mip) const {
    return mip >= 0 && mip < mipCount() ? levels_[mip].width : 0;
}
int Texture::height(int mip) const {
    return mip >= 0 && mip < mipCount() ? levels_[mip].height : 0;
}

std::span<Color32> Texture::pixels(int mip) {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " (it has " +
                 std::to_string(mipCount()) + ")");
        return {};
    }
    // The whole level is marked as changed when the span is handed out, not when it is written.
    // Writes made through a span kept past an upload or a call of opaque() go unnoticed, so ask
    // for the span again before painting more.
    touchRows(mip, 0, levels_[mip].height);
    return levels_[mip].pixels;
}

// Marks nothing as changed. On a texture that is not const the other overload is chosen even for
// reading, and the next upload then copies the level again.
std::span<const Color32> Texture::pixels(int mip) const {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " (it has " +
                 std::to_string(mipCount()) + ")");
        return {};
    }
    return levels_[mip].pixels;
}

bool Texture::setPixels(std::span<const Color32> px, int mip) {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip));
        return false;
    }
    Level& l = levels_[mip];
    // Checked before anything is written, so a refused span leaves the pixels, the version and the
    // waiting rows alone.
    if (px.size() != l.pixels.size()) {
        logError("texture " + name_ + ": " + std::to_string(px.size()) + " pixels given for level " +
                 std::to_string(mip) + " of " + std::to_string(l.width) + "x" + std::to_string(l.height));
        return false;
    }
    std::copy(px.begin(), px.end(), l.pixels.begin());
    touchRows(mip, 0, l.height);
    return true;
}

void Texture::setPixel(int x, int y, Color32 c, int mip) {
    if (mip < 0 || mip >= mipCount()) return;
    Level& l = levels_[mip];
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) return;
    Color32& p = l.pixels[static_cast<std::size_t>(y) * l.width + x];
    // Painting the colour already there changes neither the version nor the waiting rows, so it
    // causes no upload and no new scan in opaque().
    if (p == c) return;
    p = c;
    // A colour the fade leaves as it is keeps a settled level settled.
    const int settled = l.settledKeep;
    touchRows(mip, y, y + 1);
    if (settled >= 0 && fadedTowardsBlack(c, settled) == c) l.settledKeep = settled;
}

bool Texture::fadeTowardsBlack(int mip, int keep) {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " to fade");
        return false;
    }
    Level& l = levels_[mip];
    // Settled holds for one value of keep only; a fade with another keep goes through the pixels
    // again.
    if (l.settledKeep == keep) return true;
    // Only the rows the fade reports as changed are queued for upload. Since touchRows() also
    // forgets the settled mark, a level is found settled by the first pass that changes nothing,
    // not by the last one that does.
    const FadeResult r = glb::fadeTowardsBlack(l.pixels.data(), l.width, l.height, keep);
    if (r.changed)
        touchRows(mip, r.firstRow, r.lastRow);
    else
        l.settledKeep = keep;
    return true;
}

// For changes that are not confined to some rows or one level. It sets every level bit, whether or
// not the level exists, because the upload loop looks only at levels below mipCount().
void Texture::touch() {
    ++version_;
    dirtyFirst_ = 0;
    dirtyLast_ = height(0);
    dirtyLevels_ = ~uint32_t{0};
    for (Level& l : levels_) l.settledKeep = -1;
}

void Texture::touchRows(int mip, int firstRow, int lastRow) {
    // The callers have checked mip already; it is used as an index here without a test.
    ++version_;
    levels_[mip].settledKeep = -1;
    if (mip > 0) {
        // Levels from 31 up share the last bit, which keeps the shift inside 32 bits.
        dirtyLevels_ |= uint32_t{1} << std::min(mip, 31);
    } else if (dirtyLast_ <= dirtyFirst_) {
        // An empty range is replaced, not merged: after an upload it is [0, 0), and merging row 50
        // into that would queue rows 0 to 50.
        dirtyFirst_ = firstRow;
        dirtyLast_ = lastRow;
    } else {
        // One range covers all changes, including untouched rows between them: painting rows 2 and
        // 90 queues [2, 91), which is 89 rows.
        dirtyFirst_ = std::min(dirtyFirst_, firstRow);
        dirtyLast_ = std::max(dirtyLast_, lastRow);
    }
}

bool Texture::opaque() const {
    // The scan runs at most once per version. version_ starts at 1 and opaqueVersion_ at 0, so the
    // first call always scans; a change to a level past 0 also moves the version and causes a
    // rescan.
    if (opaqueVersion_ != version_) {
        const auto& px = levels_[0].pixels;
        opaque_ = std::all_of(px.begin(), px.end(), [](Color32 c) { return c.a == 255; });
        opaqueVersion_ = version_;
    }
    return opaque_;
}

void Texture::setGpuMips(bool on) {
    if (gpuMips_ == on) return;
    gpuMips_ = on;
    // Everything is queued so that the next upload refills the levels past 0 from the right side:
    // GL rebuilds them when this is turned on, and the CPU levels replace them when it is turned
    // off.
    touch();
}

Color32 Texture::getPixel(int x, int y, int mip) const {
    if (mip < 0 || mip >= mipCount()) return {0, 0, 0, 0};
    const Level& l = levels_[mip];
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) return {0, 0, 0, 0};
    return l.pixels[static_cast<std::size_t>(y) * l.width + x];
}

Color Texture::sample(float u, float v, int mip) const {
    if (mip < 0 || mip >= mipCount()) return Color::clear();
    const Level& l = levels_[mip];
    // Pixel centres lie at half positions, hence the 0.5. At width 4 and u = 0, fx is -0.5, so x0
    // is -1 and tx is 0.5: Repeat blends columns 3 and 0 equally, while Clamp reads column 0
    // twice.
    float fx = u * l.width - 0.5f, fy = v * l.height - 0.5f;
    // floor() is needed because a bare cast rounds towards zero: -0.5 would become 0 and leave a
    // negative blend weight.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto fetch = [&](int x, int y) {
        if (wrap_ == TextureWrap::Repeat) {
            // In C++ the remainder of a negative number is negative or zero, so the width is added
            // and the remainder taken again: -1 at width 4 gives -1, then 3.
            x = ((x % l.width) + l.width) % l.width;
            y = ((y % l.height) + l.height) % l.height;
        } else {
            x = std::clamp(x, 0, l.width - 1);
            y = std::clamp(y, 0, l.height - 1);
        }
        return toColor(l.pixels[static_cast<std::size_t>(y) * l.width + x]);
    };
    Color a = lerp(fetch(x0, y0), fetch(x0 + 1, y0), tx);
    Color b = lerp(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), tx);
    return lerp(a, b, ty);
}

void Texture::generateMips() {
    levels_.resize(1);
    while (levels_.back().width > 1 || levels_.back().height > 1) {
        // This reference points into levels_, and push_back may move its elements, so the new
        // level is built completely before it is added.
        const Level& src = levels_.back();
        Level n;
        n.width = std::max(1, src.width / 2);
        n.height = std::max(1, src.height / 2);
        n.pixels.resize(static_cast<std::size_t>(n.width) * n.height);
        for (int y = 0; y < n.height; ++y) {
            // The limit matters when the source has a single row: both indices are then 0 and the
            // row is averaged with itself. For a source 5 high, the two new rows read rows 0 to 3.
            int sy0 = std::min(2 * y, src.height - 1), sy1 = std::min(2 * y + 1, src.height - 1);
            for (int x = 0; x < n.width; ++x) {
                int sx0 = std::min(2 * x, src.width - 1), sx1 = std::min(2 * x + 1, src.width - 1);
                auto at = [&](int xx, int yy) {
                    return src.pixels[static_cast<std::size_t>(yy) * src.width + xx];
                };
                n.pixels[static_cast<std::size_t>(y) * n.width + x] =
                    lerp32(at(sx0, sy0), at(sx1, sy0), at(sx0, sy1), at(sx1, sy1));
            }
        }
        levels_.push_back(std::move(n));
    }
    touch();
}

void Texture::clearMips() {
    levels_.resize(1);
    touch();
}

void Texture::setFilter(TextureFilter f) {
    // Filter and wrap are GL parameters, not pixels, so the version stays as it is. glHandle()
    // applies them at the next bind even if upload() is not called.
    filter_ = f;
    paramsDirty_ = true;
}

void Texture::setWrap(TextureWrap w) {
    wrap_ = w;
    paramsDirty_ = true;
}

// ---- GL ----

void Texture::applyParams() const {
    // Goes by the levels allocated in GL, not by mipCount(), which may have changed on the CPU
    // since. A mipmap filter is chosen only when there is more than one. The texture must already
    // be bound.
    const bool mips = glLevels_ > 1;
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    switch (filter_) {
        case TextureFilter::Point:
            minF = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magF = GL_NEAREST;
            break;
        case TextureFilter::Bilinear:
            minF = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case TextureFilter::Trilinear:
            minF = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    GLint w = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits GL to the levels that were allocated. Without it a chain that stops short of 1x1
    // would be incomplete under a mipmap filter, and levels left over after clearMips() would
    // still count.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, glLevels_ - 1);
    paramsDirty_ = false;
}

// Copies pixels to GL at once and leaves the texture bound. With onlyLevel at -1 it sends all that
// is waiting; otherwise just that level, unless the GL texture is new or has another shape, in
// which case every level is sent.
void Texture::uploadNow(int onlyLevel) const {
    if (!gl::available()) return;
    if (gl_ && glContext_ != gl::generation()) gl_ = 0;  // made in a context that is gone
    bool fresh = false;
    if (!gl_) {
        glGenTextures(1, &gl_);
        glContext_ = gl::generation();
        fresh = true;
    }
    glBindTexture(GL_TEXTURE_2D, gl_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    auto level = [&](int m) {
        const Level& l = levels_[m];
        glTexSubImage2D(GL_TEXTURE_2D, m, 0, 0, l.width, l.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        l.pixels.data());
    };
    // glTexSubImage2D can only write into storage of the right shape, so a new texture, or a
    // change in size or level count, goes through glTexImage2D.
    const bool reshape = fresh || glLevels_ != mipCount() || glWidth_ != width() || glHeight_ != height();
    bool baseChanged = false;
    if (reshape) {
        for (int m = 0; m < mipCount(); ++m) {
            const Level& l = levels_[m];
            // With GPU mips the levels past 0 get storage but no contents; glGenerateMipmap fills
            // them below.
            const void* data = gpuMips_ && m > 0 ? nullptr : l.pixels.data();
            glTexImage2D(GL_TEXTURE_2D, m, GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        }
        glLevels_ = mipCount();
        glWidth_ = width();
        glHeight_ = height();
        paramsDirty_ = true;
        baseChanged = true;
        dirtyFirst_ = dirtyLast_ = 0;
        dirtyLevels_ = 0;
    } else if (onlyLevel >= 0) {
        if (onlyLevel < mipCount()) level(onlyLevel);
        if (onlyLevel == 0)
            dirtyFirst_ = dirtyLast_ = 0;
        else
            dirtyLevels_ &= ~(uint32_t{1} << std::min(onlyLevel, 31));
        baseChanged = onlyLevel == 0;
    } else {
        if (dirtyLast_ > dirtyFirst_) {
            const Level& l = levels_[0];
            // The row offset counts pixels: at width 256, rows [10, 12) are two rows starting at
            // pixel 2560.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFirst_, l.width, dirtyLast_ - dirtyFirst_, GL_RGBA,
                            GL_UNSIGNED_BYTE,
                            l.pixels.data() + static_cast<std::size_t>(dirtyFirst_) * l.width);
            baseChanged = true;
        }
        // With GPU mips, changes to CPU levels past 0 are not sent, yet their bits are cleared
        // below. Nothing is lost by that, as setGpuMips(false) queues every level again.
        if (!gpuMips_)
            for (int m = 1; m < mipCount(); ++m)
                if (dirtyLevels_ & (uint32_t{1} << std::min(m, 31))) level(m);
        dirtyFirst_ = dirtyLast_ = 0;
        dirtyLevels_ = 0;
    }
    // Comes before glGenerateMipmap, which fills levels up to GL_TEXTURE_MAX_LEVEL, a value
    // applyParams() sets.
    if (paramsDirty_) applyParams();
    if (gpuMips_ && baseChanged && mipCount() > 1) glGenerateMipmap(GL_TEXTURE_2D);
    // After a single-level copy other changes may still wait, and uploadedVersion_ then stays
    // behind version_.
    if (!waitingForUpload()) uploadedVersion_ = version_;
    // A single-level copy leaves an earlier upload() request standing, so the rest still goes at
    // the next bind.
    if (onlyLevel < 0) uploadWanted_ = false;
}

bool Texture::waitingForUpload() const {
    return dirtyLast_ > dirtyFirst_ || dirtyLevels_ != 0;
}

void Texture::upload() {
    if (!gl::available()) return;
    if (gl_ && glContext_ == gl::generation() && !waitingForUpload() && !paramsDirty_) return;
    uploadWanted_ = true;  // copied when next bound, once however often it is asked for
}

void Texture::uploadLevel(int mip) {
    if (!gl::available()) return;
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " to upload");
        return;
    }
    uploadNow(mip);
}

unsigned Texture::glHandle() const {
    if (!gl::available()) return 0;
    // Changes made without a call to upload() are not copied here unless the GL texture must be
    // made anew. The handle is bound only when something was uploaded or parameters were set, so a
    // caller cannot count on the binding.
    if (!gl_ || glContext_ != gl::generation() || uploadWanted_) {
        uploadNow(-1);
    } else if (paramsDirty_) {
        glBindTexture(GL_TEXTURE_2D, gl_);
        applyParams();
    }
    return gl_;
}

// ---- PNG ----

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        logError("texture: cannot open \"" + path + "\"");
        return nullptr;
    }
    unsigned char sig[8] = {};
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        logError("texture: \"" + path + "\" is not a PNG file");
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError("texture: out of memory reading \"" + path + "\"");
        return nullptr;
    }
    std::shared_ptr<Texture> result;
    std::vector<Color32> rows;
    int w = 0, h = 0;
    // libpng reports errors by jumping back to this point, so a failure in any of the calls below
    // ends here with null.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError("texture: \"" + path + "\" is damaged");
        return nullptr;
    }
    png_init_io(png, f.get());
    // The signature bytes were already read from the file above, and libpng must be told not to
    // expect them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    w = static_cast<int>(png_get_image_width(png, info));
    h = static_cast<int>(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // These settings bring every colour type to four 8-bit channels: 16-bit samples are cut to 8,
    // palettes and grey become RGB, and transparency chunks become alpha. Images with neither
    // alpha nor such a chunk get 255 as a fourth byte.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the settings above, so that png_get_rowbytes() below describes the converted
    // rows and not those in the file.
    png_read_update_info(png, info);
    // The row pointers below step by w pixels of 4 bytes, so any other row length would write past
    // the buffer. The size limit keeps the pixels within 16384 * 16384 * 4 bytes, or 1 GiB.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
        png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError("texture: \"" + path + "\" has an unsupported size or layout");
        return nullptr;
    }
    rows.resize(static_cast<std::size_t>(w) * h);
    std::vector<png_bytep> ptrs(h);
    for (int y = 0; y < h; ++y)
        ptrs[y] = reinterpret_cast<png_bytep>(rows.data() + static_cast<std::size_t>(y) * w);
    png_read_image(png, ptrs.data());
    // Reads on to the closing chunk, so a file cut off after its pixels is also reported as
    // damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    result = fromTopDownRows(w, h, rows);
    result->setName(path);
    return result;
}

bool Texture::savePng(const std::string& path) const {
    const Level& l = levels_[0];
    return writePng(path, l.width, l.height, l.pixels);
}

bool Texture::writePng(const std::string& path, int width, int height, std::span<const Color32> bottomUp,
                       std::size_t* bytes) {
    if (width < 1 || height < 1 || bottomUp.size() != static_cast<std::size_t>(width) * height) {
        logError("texture: " + std::to_string(bottomUp.size()) + " pixels given for a " +
                 std::to_string(width) + "x" + std::to_string(height) + " image; \"" + path +
                 "\" not written");
        return false;
    }
    // Written beside the file and renamed over it when complete, so that a
    // reader never sees half a picture.
    const std::string part = path + ".part";
    File f(std::fopen(part.c_str(), "wb"));
    if (!f) {
        logError("texture: cannot write \"" + path + "\"");
        return false;
    }
    auto failed = [&] {
        // Closed before removal, since some systems refuse to delete an open file. When the handle
        // has already been released, the reset does nothing.
        f.reset();
        std::remove(part.c_str());
        logError("texture: writing \"" + path + "\" failed");
        return false;
    };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        logError("texture: out of memory writing \"" + path + "\"");
        return false;
    }
    std::vector<png_bytep> ptrs(height);
    // The rows are flipped through the pointers, without copying pixels: for height 3, the first
    // row written is row 2. The cast is there because libpng takes pointers to non-const rows.
    for (int y = 0; y < height; ++y)
        ptrs[y] = const_cast<png_bytep>(reinterpret_cast<const png_byte*>(
            bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return failed();
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fast setting: a third of the time of the default for about 5 % more bytes.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Output still in the buffer may fail to reach the disk, when it is full for instance.
    // Flushing and closing are both checked before the rename, so an incomplete file does not
    // replace the old picture.
    if (std::fflush(f.get()) != 0) return failed();
    const long end = std::ftell(f.get());
    // release() hands the file to fclose(), so that File does not close it a second time.
    if (std::fclose(f.release()) != 0 || std::rename(part.c_str(), path.c_str()) != 0) return failed();
    // Set on success only; a failed ftell() gives 0.
    if (bytes) *bytes = end > 0 ? static_cast<std::size_t>(end) : 0;
    return true;
}

}  // namespace glb
