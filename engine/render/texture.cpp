// Texture: CPU pixel levels, PNG files and the GL copy.
#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace glb {
namespace {
Color32 lerp32(Color32 a, Color32 b, Color32 c, Color32 d) {
    auto avg = [](int x, int y, int z, int w) { return static_cast<std::uint8_t>((x + y + z + w + 2) / 4); };
    return {avg(a.r, b.r, c.r, d.r), avg(a.g, b.g, c.g, d.g), avg(a.b, b.b, c.b, d.b), avg(a.a, b.a, c.a, d.a)};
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
        logError("texture: size " + std::to_string(width) + "x" + std::to_string(height) + " is not valid; made 1x1 instead");
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    Level l;
    l.width = width;
    l.height = height;
    l.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    levels_.push_back(std::move(l));
    if (mipChain) {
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
    if (gl_ && glContext_ == gl::generation()) gl::deleteTexture(gl_);
}

std::shared_ptr<Texture> Texture::create(int width, int height, Color32 fill, bool mipChain) {
    return std::make_shared<Texture>(width, height, fill, mipChain);
}

std::shared_ptr<Texture> Texture::solid(Color32 color) { return create(4, 4, color); }

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::span<const Color32> bottomUp) {
    auto t = create(width, height);
    t->setPixels(bottomUp, 0);
    return t;
}

std::shared_ptr<Texture> Texture::fromTopDownRows(int width, int height, std::span<const Color32> topDown) {
    auto t = create(width, height);
    if (topDown.size() != static_cast<std::size_t>(t->width()) * t->height()) {
        logError("texture: " + std::to_string(topDown.size()) + " pixels given for a " + std::to_string(width) + "x" +
                 std::to_string(height) + " image");
        return t;
    }
    auto dst = t->pixels(0);
    for (int y = 0; y < t->height(); ++y)
        std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(t->height() - 1 - y) * t->width(), t->width(),
                    dst.begin() + static_cast<std::ptrdiff_t>(y) * t->width());
    return t;
}

int Texture::width(int mip) const { return mip >= 0 && mip < mipCount() ? levels_[mip].width : 0; }
int Texture::height(int mip) const { return mip >= 0 && mip < mipCount() ? levels_[mip].height : 0; }

std::span<Color32> Texture::pixels(int mip) {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " (it has " + std::to_string(mipCount()) + ")");
        return {};
    }
    touch();
    return levels_[mip].pixels;
}

std::span<const Color32> Texture::pixels(int mip) const {
    if (mip < 0 || mip >= mipCount()) {
        logError("texture " + name_ + ": no mip level " + std::to_string(mip) + " (it has " + std::to_string(mipCount()) + ")");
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
    if (px.size() != l.pixels.size()) {
        logError("texture " + name_ + ": " + std::to_string(px.size()) + " pixels given for level " + std::to_string(mip) +
                 " of " + std::to_string(l.width) + "x" + std::to_string(l.height));
        return false;
    }
    std::copy(px.begin(), px.end(), l.pixels.begin());
    touch();
    return true;
}

void Texture::setPixel(int x, int y, Color32 c, int mip) {
    if (mip < 0 || mip >= mipCount()) return;
    Level& l = levels_[mip];
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) return;
    l.pixels[static_cast<std::size_t>(y) * l.width + x] = c;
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
    float fx = u * l.width - 0.5f, fy = v * l.height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto fetch = [&](int x, int y) {
        if (wrap_ == TextureWrap::Repeat) {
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
        const Level& src = levels_.back();
        Level n;
        n.width = std::max(1, src.width / 2);
        n.height = std::max(1, src.height / 2);
        n.pixels.resize(static_cast<std::size_t>(n.width) * n.height);
        for (int y = 0; y < n.height; ++y) {
            int sy0 = std::min(2 * y, src.height - 1), sy1 = std::min(2 * y + 1, src.height - 1);
            for (int x = 0; x < n.width; ++x) {
                int sx0 = std::min(2 * x, src.width - 1), sx1 = std::min(2 * x + 1, src.width - 1);
                auto at = [&](int xx, int yy) { return src.pixels[static_cast<std::size_t>(yy) * src.width + xx]; };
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
    filter_ = f;
    paramsDirty_ = true;
}

void Texture::setWrap(TextureWrap w) {
    wrap_ = w;
    paramsDirty_ = true;
}

// ---- GL ----

void Texture::applyParams() const {
    const bool mips = glLevels_ > 1;
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    switch (filter_) {
        case TextureFilter::Point: minF = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST; magF = GL_NEAREST; break;
        case TextureFilter::Bilinear: minF = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case TextureFilter::Trilinear: minF = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    GLint w = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, glLevels_ - 1);
    paramsDirty_ = false;
}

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
    const bool reshape = fresh || glLevels_ != mipCount() || glWidth_ != width() || glHeight_ != height();
    if (reshape || onlyLevel < 0) {
        for (int m = 0; m < mipCount(); ++m) {
            const Level& l = levels_[m];
            if (reshape)
                glTexImage2D(GL_TEXTURE_2D, m, GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, l.pixels.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, m, 0, 0, l.width, l.height, GL_RGBA, GL_UNSIGNED_BYTE, l.pixels.data());
        }
        glLevels_ = mipCount();
        glWidth_ = width();
        glHeight_ = height();
        if (reshape) paramsDirty_ = true;
    } else if (onlyLevel < mipCount()) {
        const Level& l = levels_[onlyLevel];
        glTexSubImage2D(GL_TEXTURE_2D, onlyLevel, 0, 0, l.width, l.height, GL_RGBA, GL_UNSIGNED_BYTE, l.pixels.data());
    }
    if (paramsDirty_) applyParams();
    uploadedVersion_ = version_;
}

void Texture::upload() {
    if (!gl::available()) return;
    if (gl_ && glContext_ == gl::generation() && uploadedVersion_ == version_ && !paramsDirty_) return;
    uploadNow(-1);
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
    if (!gl_ || glContext_ != gl::generation()) {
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
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError("texture: \"" + path + "\" is damaged");
        return nullptr;
    }
    png_init_io(png, f.get());
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    w = static_cast<int>(png_get_image_width(png, info));
    h = static_cast<int>(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError("texture: \"" + path + "\" has an unsupported size or layout");
        return nullptr;
    }
    rows.resize(static_cast<std::size_t>(w) * h);
    std::vector<png_bytep> ptrs(h);
    for (int y = 0; y < h; ++y) ptrs[y] = reinterpret_cast<png_bytep>(rows.data() + static_cast<std::size_t>(y) * w);
    png_read_image(png, ptrs.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    result = fromTopDownRows(w, h, rows);
    result->setName(path);
    return result;
}

bool Texture::savePng(const std::string& path) const {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        logError("texture: cannot write \"" + path + "\"");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        logError("texture: out of memory writing \"" + path + "\"");
        return false;
    }
    const Level& l = levels_[0];
    std::vector<png_bytep> ptrs(l.height);
    for (int y = 0; y < l.height; ++y)
        ptrs[y] = const_cast<png_bytep>(
            reinterpret_cast<const png_byte*>(l.pixels.data() + static_cast<std::size_t>(l.height - 1 - y) * l.width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        logError("texture: writing \"" + path + "\" failed");
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, l.width, l.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(f.get()) != 0) {
        logError("texture: writing \"" + path + "\" failed");
        return false;
    }
    return true;
}

}  // namespace glb
