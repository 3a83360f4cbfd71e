/*
 * Makes GL objects wrapped in owners that delete them, and tracks which context generation is
 * live. An owner notes the generation at the moment it is built, so setGeneration must have run
 * for the current context before any of the make functions; an owner from another generation later
 * drops its name without calling GL. Shader programs are built from two sources, and a failure at
 * either stage is logged and gives an empty Program.
 */
#include "engine/render/gl.h"

#include <string>

#include "engine/core/log.h"

namespace glb::gl {
namespace {
uint64_t g_generation = 0;
// The last number handed out, kept apart from the live one so that setting the live one to 0 does
// not make old numbers come round again.
uint64_t g_lastGeneration = 0;

GLuint compile(const char* name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        logError(std::string("render: shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + buf);
        glDeleteShader(s);
        // GL never names a shader 0, so makeProgram can take 0 as failure.
        return 0;
    }
    return s;
}
}  // namespace

uint64_t generation() { return g_generation; }
void setGeneration(uint64_t g) { g_generation = g; }
uint64_t nextGeneration() { return ++g_lastGeneration; }

void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
void deleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
void deleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
void deleteProgram(GLuint n) { glDeleteProgram(n); }

Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
TextureObject makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureObject(n);
}
Framebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
Renderbuffer makeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

Program makeProgram(const char* name, const char* vs, const char* fs) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return {};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it when the program goes, so
    // no shader names need keeping.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        logError(std::string("render: shader ") + name + " does not link: " + buf);
        glDeleteProgram(p);
        return {};
    }
    return Program(p);
}

}  // namespace glb::gl
