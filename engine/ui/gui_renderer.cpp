// Hands Dear ImGui draw lists to the renderer's 2D batch (Draw2D): each draw
// command becomes clipped, textured triangles, drawn with the rest of the
// batch over the finished frame. The font atlas is an engine texture.
#include "engine/ui/gui_renderer.h"

#include <imgui.h>

#include <cstddef>
#include <vector>

#include "engine/render/draw2d.h"
#include "engine/render/texture.h"

namespace glb {

namespace {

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

class BatchGuiRenderer final : public GuiRenderer {
public:
    void render(ImDrawData* data) override {
        Draw2D* d = Draw2D::current();
        if (!d || !data || data->CmdListsCount == 0) return;
        const Texture* font = fontTexture();
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback || cmd.ElemCount == 0) continue;
                const ImVec4 c = cmd.ClipRect;
                if (c.z <= c.x || c.w <= c.y) continue;
                const auto* named = static_cast<const Texture*>(cmd.TextureId);
                const Texture* tex = named ? named : font;
                d->pushClip(Rect::minMax(c.x, c.y, c.z, c.w));
                for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3)
                    d->triangle(corner(*list, cmd, i), corner(*list, cmd, i + 1), corner(*list, cmd, i + 2),
                                tex);
                d->popClip();
            }
        }
    }

private:
    // The GUI's coordinates have v down; engine textures keep their rows bottom-up.
    static Draw2D::Corner corner(const ImDrawList& list, const ImDrawCmd& cmd, unsigned i) {
        const ImDrawVert& v = list.VtxBuffer[static_cast<int>(
            cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])];
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
        return {{v.pos.x, v.pos.y}, {v.uv.x, 1.0f - v.uv.y}, Color{c.x, c.y, c.z, c.w}};
    }
};

}  // namespace

std::unique_ptr<GuiRenderer> makeGuiRenderer() {
    return std::make_unique<BatchGuiRenderer>();
}

}  // namespace glb
