// RenderTexture: a framebuffer with a colour texture and a depth buffer.
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/texture.h"

namespace glb {

// GL objects plus the gl::generation() value they were made under. bind rebuilds them when that
// value no longer matches, and readPixels does not read through them then.
struct RenderTexture::Gpu {
    gl::Framebuffer fbo;
    gl::Renderbuffer depth;
    uint64_t generation = 0;
};

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

// Any positive depthBits becomes 24 (16 gives 24), while zero or a negative gives 0, meaning no
// depth buffer. The framebuffer is left for the first bind to make.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits > 0 ? 24 : 0) {
    if (width_ < 1 || height_ < 1) {
        logError("render texture: size " + std::to_string(width) + "x" + std::to_string(height) + " is not valid; made 1x1");
        width_ = std::max(1, width_);
        height_ = std::max(1, height_);
    }
    color_ = Texture::create(width_, height_, {0, 0, 0, 255});
    color_->setWrap(TextureWrap::Clamp);
    color_->setName("(render texture)");
}

// Defaulted here because destroying the unique_ptr needs the complete Gpu type, which the header
// only declares.
RenderTexture::~RenderTexture() = default;

// On success the framebuffer is left bound for the caller to draw into.
bool RenderTexture::bind() {
    if (!gl::available()) return false;
    if (!gpu_ || gpu_->generation != gl::generation()) {
        gpu_ = std::make_unique<Gpu>();
        gpu_->generation = gl::generation();
        gpu_->fbo = gl::makeFramebuffer();
        GLuint tex = color_->glHandle();
        // Attachment calls act on the bound framebuffer, so it has to be bound before them.
        glBindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (depthBits_) {
            gpu_->depth = gl::makeRenderbuffer();
            glBindRenderbuffer(GL_RENDERBUFFER, gpu_->depth.get());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu_->depth.get());
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logError("render texture " + std::to_string(width_) + "x" + std::to_string(height_) + ": framebuffer incomplete");
            // Dropping gpu_ makes the next bind build it again, and readPixels returns black until
            // one succeeds.
            gpu_.reset();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo.get());
    return true;
}

// Starts from opaque black, which is also the result before the first successful bind.
std::vector<Color32> RenderTexture::readPixels() const {
    std::vector<Color32> px(static_cast<std::size_t>(width_) * height_, Color32{0, 0, 0, 255});
    if (!gpu_ || gpu_->generation != gl::generation() || !gl::available()) return px;
    // The caller's binding is put back afterwards, so reading in mid-frame does not redirect later
    // drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo.get());
    // RGBA rows are whole multiples of 4 bytes (3 pixels make 12), so this alignment adds no
    // padding and the rows fit px exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return px;
}

// Goes through the CPU. Without GL the target is therefore filled with black.
bool RenderTexture::readInto(Texture& into) const {
    if (into.width() != width_ || into.height() != height_) {
        logError("render texture: cannot read " + std::to_string(width_) + "x" + std::to_string(height_) + " into a " +
                 std::to_string(into.width()) + "x" + std::to_string(into.height()) + " texture");
        return false;
    }
    auto px = readPixels();
    return into.setPixels(px, 0);
}

}  // namespace glb
