// Private to the renderer: the GL entry points (through libepoxy), the current
// context's generation and RAII owners for GL objects. Never included by a
// public header.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <utility>

namespace glb::gl {

// The generation of the live GL context, 0 when there is none. GL objects
// remember the generation they were made in and are only deleted while it is
// still the live one (a texture kept in an asset cache may outlive the context).
uint64_t generation();
void setGeneration(uint64_t g);
uint64_t nextGeneration();
inline bool available() { return generation() != 0; }

// One owner type per kind of GL object.
template <void (*Delete)(GLuint)>
class Object {
public:
    Object() = default;
    explicit Object(GLuint name) : name_(name), gen_(generation()) {}
    ~Object() { reset(); }
    Object(Object&& o) noexcept : name_(std::exchange(o.name_, 0)), gen_(o.gen_) {}
    Object& operator=(Object&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
            gen_ = o.gen_;
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ && gen_ == generation()) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
    uint64_t gen_ = 0;
};

void deleteBuffer(GLuint n);
void deleteVertexArray(GLuint n);
void deleteTexture(GLuint n);
void deleteFramebuffer(GLuint n);
void deleteRenderbuffer(GLuint n);
void deleteProgram(GLuint n);

using Buffer = Object<deleteBuffer>;
using VertexArray = Object<deleteVertexArray>;
using TextureObject = Object<deleteTexture>;
using Framebuffer = Object<deleteFramebuffer>;
using Renderbuffer = Object<deleteRenderbuffer>;
using Program = Object<deleteProgram>;

Buffer makeBuffer();
VertexArray makeVertexArray();
TextureObject makeTexture();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();
// Compiles and links; a failure is logged with `name` and gives an empty program.
Program makeProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace glb::gl
