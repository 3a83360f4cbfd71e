// Draws Dear ImGui draw lists with GL 3.3 core: one program, one vertex array,
// the font atlas as an engine texture. GL state the pass touches is put back.
#include "engine/ui/gui_renderer.h"

#ifdef GLB_UI_DRAW

#include <imgui.h>

#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/module.h"
#include "engine/render/texture.h"

namespace glb {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Engine textures keep their rows bottom-up; the GUI's coordinates have v down.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
}
)";

// The font atlas as a texture, made once for the process (the atlas is shared).
const Texture* fontTexture() {
    static std::shared_ptr<Texture> tex = [] {
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&px, &w, &h);
        std::vector<Color32> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = Color32{px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3]};
        auto t = Texture::fromTopDownRows(w, h, rows);
        t->setWrap(TextureWrap::Clamp);
        // Glyphs are rasterised large and drawn at any size: small text samples the mips.
        t->generateMips();
        t->setFilter(TextureFilter::Trilinear);
        t->setName("gui font atlas");
        atlas->SetTexID(static_cast<ImTextureID>(t.get()));
        return t;
    }();
    return tex.get();
}

class GlGuiRenderer final : public GuiRenderer {
public:
    void render(ImDrawData* data) override {
        if (!data || data->CmdListsCount == 0 || !renderHasGl() || !gl::available()) return;
        if (generation_ != gl::generation() && !setUp()) return;
        if (!program_) return;
        const Texture* font = fontTexture();
        const float w = data->DisplaySize.x, h = data->DisplaySize.y;
        if (w <= 0 || h <= 0) return;

        // Save what we change.
        GLint lastProgram = 0, lastVao = 0, lastBuffer = 0, lastTexture = 0, lastActive = 0;
        GLint lastViewport[4], lastScissor[4];
        GLint srcRgb = 0, dstRgb = 0, srcA = 0, dstA = 0, eqRgb = 0, eqA = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActive);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
        glGetIntegerv(GL_VIEWPORT, lastViewport);
        glGetIntegerv(GL_SCISSOR_BOX, lastScissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqA);
        const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
                        depth = glIsEnabled(GL_DEPTH_TEST), scissor = glIsEnabled(GL_SCISSOR_TEST);
        GLboolean depthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        const float proj[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
        glUseProgram(program_.get());
        glUniformMatrix4fv(projLoc_, 1, GL_FALSE, proj);
        glUniform1i(texLoc_, 0);
        glBindVertexArray(vao_.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.get());

        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                         list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback || cmd.ElemCount == 0) continue;
                const ImVec4 c = cmd.ClipRect;
                if (c.z <= c.x || c.w <= c.y) continue;
                glScissor(static_cast<GLint>(c.x), static_cast<GLint>(h - c.w), static_cast<GLsizei>(c.z - c.x),
                          static_cast<GLsizei>(c.w - c.y));
                const auto* tex = static_cast<const Texture*>(cmd.TextureId);
                glBindTexture(GL_TEXTURE_2D, (tex ? tex : font)->glHandle());
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                         sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                         reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                         static_cast<GLint>(cmd.VtxOffset));
            }
        }

        // Put it back.
        glUseProgram(static_cast<GLuint>(lastProgram));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
        glActiveTexture(static_cast<GLenum>(lastActive));
        glBindVertexArray(static_cast<GLuint>(lastVao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastBuffer));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqA));
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcA),
                            static_cast<GLenum>(dstA));
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        glDepthMask(depthMask);
        glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
        glScissor(lastScissor[0], lastScissor[1], lastScissor[2], lastScissor[3]);
    }

private:
    bool setUp() {
        generation_ = gl::generation();
        program_ = gl::makeProgram("gui", kVertex, kFragment);
        if (!program_) {
            logError("gui: the GUI's shader did not build; the GUI is not drawn");
            return false;
        }
        projLoc_ = glGetUniformLocation(program_.get(), "uProj");
        texLoc_ = glGetUniformLocation(program_.get(), "uTex");
        vao_ = gl::makeVertexArray();
        vbo_ = gl::makeBuffer();
        ebo_ = gl::makeBuffer();
        GLint lastVao = 0, lastBuffer = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastBuffer);
        glBindVertexArray(vao_.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.get());
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        glBindVertexArray(static_cast<GLuint>(lastVao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastBuffer));
        return true;
    }

    uint64_t generation_ = 0;
    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer vbo_, ebo_;
    GLint projLoc_ = -1, texLoc_ = -1;
};

}  // namespace

std::unique_ptr<GuiRenderer> makeGuiRenderer() { return std::make_unique<GlGuiRenderer>(); }

}  // namespace glb

#else

namespace glb {
std::unique_ptr<GuiRenderer> makeGuiRenderer() { return nullptr; }
}  // namespace glb

#endif
