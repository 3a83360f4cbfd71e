// The immediate-mode GUI pass (see gui.h): layout, input and the record of
// every item, drawn into Dear ImGui draw lists.
#include "engine/ui/gui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/content_folder.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/gui_renderer.h"

namespace glb {

namespace {

constexpr float kSpacing = 4;       // between stacked items
constexpr int kDefaultFontSize = 14;
constexpr float kPadding = 4;       // inside buttons, boxes and fields
constexpr float kAtlasSize = 48;    // the font is rasterised once at this size and scaled

// The context that the Gui functions draw into. Contexts nest: a new one remembers the one before
// it and puts it back when destroyed.
GuiContext* g_current = nullptr;

// A font in the content folder wins over the system one. The system path is returned unchecked;
// sharedAtlas tests whether it exists.
std::string guiFontPath(const std::string& contentDir) {
    std::string dir = contentDir.empty() ? contentFolder() : contentDir;
    std::error_code ec;
    std::string local = dir + "/fonts/DejaVuSans.ttf";
    if (std::filesystem::exists(local, ec)) return local;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// One font atlas for every GUI context of the process (building it costs a
// few milliseconds; tests make many contexts).
ImFontAtlas& sharedAtlas(const std::string& contentDir) {
    // The lambda runs once, so the contentDir of the first context decides the font for later ones
    // as well. The atlas is never freed, because contexts created at any later time share it.
    static ImFontAtlas* atlas = [&] {
        auto* a = new ImFontAtlas();
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        const std::string path = guiFontPath(contentDir);
        std::error_code ec;
        ImFont* f = nullptr;
        // The existence test comes first because ImGui asserts on a font file it cannot open, and
        // the built-in font below would never get its turn.
        if (std::filesystem::exists(path, ec)) f = a->AddFontFromFileTTF(path.c_str(), kAtlasSize, &cfg);
        if (!f) {
            logError("gui: cannot open the font " + path + "; the GUI uses its built-in font");
            ImFontConfig def;
            def.SizePixels = 13;
            a->AddFontDefault(&def);
        }
        a->Build();
        return a;
    }();
    return *atlas;
}

int pixelSize(const GuiStyle& s) { return s.fontSize > 0 ? s.fontSize : kDefaultFontSize; }

// Channels are clamped before scaling, so values outside 0 to 1 cannot spill into a neighbouring
// byte. 0.5 becomes 127.5 and rounds to 128.
ImU32 toImColor(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Items have no ids, so sliders and fields are recognised from pass to pass by their rectangle.
// The half pixel of tolerance absorbs rounding in computed layouts.
bool sameRect(Rect a, Rect b) {
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f && std::fabs(a.width - b.width) < 0.5f &&
           std::fabs(a.height - b.height) < 0.5f;
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::minMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

// The state behind one context. During a pass the Gui functions append to items and push or pop
// groups; endPass moves items to last, which stays readable until the following pass ends. Held
// sliders and the focused field outlive a pass, while groups and presses start afresh in each.
struct GuiContext::Impl {
    enum class GroupKind { Area, Vertical, Horizontal };
    struct Group {
        GroupKind kind;
        Rect rect;        // screen rectangle (width or height 0 when it grows with its items)
        Vec2 cursor;      // where the next item goes
        float extent = 0; // a horizontal group's tallest item, a vertical group's widest
        bool any = false; // an item was placed
        bool sized = true;  // items of a vertical group take its width
        bool implicit = false;  // the column of items placed outside any group
    };
    struct Held {
        int finger;
        Rect rect;
    };

    std::string contentDir;
    ImGuiContext* ctx = nullptr;
    ImFont* font = nullptr;
    bool inPass = false;
    std::vector<GuiItem> items, last;
    std::vector<Group> groups;
    std::vector<std::string> injected;  // for the next pass
    std::vector<std::string> presses;   // for the pass running now
    std::vector<Held> held;             // sliders a finger holds
    Rect focused;
    bool hasFocus = false;
    bool focusTyped = false;            // this pass's typing went to the field
    bool covered = false;               // a full-screen ad is over the GUI
    std::unique_ptr<GuiRenderer> renderer;

    // ImGui keeps one current context for the whole process and several GuiContexts may exist, so
    // this has to run before ImGui calls that depend on the context.
    void makeCurrent() const { ImGui::SetCurrentContext(ctx); }

    // The frame of the underlying GUI library opens with the first thing a pass
    // draws: a pass that draws nothing (most frames of a game with no debug
    // panel open) costs no library frame at all.
    bool frameOpen = false;
    // Gives null outside a pass, so callers must test the result. The background list needs no
    // ImGui window, which lets items be drawn at plain screen coordinates.
    ImDrawList* drawList() {
        if (!inPass) return nullptr;
        if (!frameOpen) {
            makeCurrent();
            ImGuiIO& io = ImGui::GetIO();
            // A minimised or missing window may report 0, so the size is kept at 1 or more.
            io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width())),
                                    static_cast<float>(std::max(1, Screen::height())));
            // ImGui requires a positive time step. A fixed one is enough, because touches and
            // typing are read from Input and not from ImGui.
            io.DeltaTime = 1.0f / 60.0f;
            ImGui::NewFrame();
            frameOpen = true;
        }
        return ImGui::GetBackgroundDrawList();
    }

    Vec2 textSize(std::string_view text, int size, float wrapWidth) const {
        // Empty text still takes one line of height, so an empty label or button keeps its place
        // in the layout.
        if (text.empty()) return {0, static_cast<float>(size)};
        makeCurrent();
        ImVec2 v = font->CalcTextSizeA(static_cast<float>(size), FLT_MAX, wrapWidth, text.data(),
                                       text.data() + text.size());
        return {v.x, std::max(v.y, static_cast<float>(size))};
    }

    // The innermost area's top-left corner (explicit rectangles are relative to it).
    Vec2 origin() const {
        // Vertical and horizontal groups are skipped: they do not shift explicit rectangles, only
        // an area does.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if (it->kind == GroupKind::Area) return it->rect.position();
        return {0, 0};
    }
    Rect clip() const {
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if (it->kind == GroupKind::Area) return it->rect;
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    Rect absolute(Rect r) const {
        Vec2 o = origin();
        return {r.x + o.x, r.y + o.y, r.width, r.height};
    }

    // The rectangle of an item placed by the innermost group; `content` is its own size.
    Rect place(Vec2 content) {
        if (groups.empty()) {
            // Outside any group, items stack down the screen from the top-left corner.
            Group root{GroupKind::Vertical, {0, 0, static_cast<float>(Screen::width()), 0}, {0, 0}};
            root.implicit = true;
            groups.push_back(root);
        }
        Group& g = groups.back();
        Rect r;
        if (g.kind == GroupKind::Horizontal) {
            // The gap goes in front of an item and not after it, so a row has none at its ends.
            // Items 50 and 30 wide in a row starting at 0 take 0..50 and 54..84.
            const float x = g.cursor.x + (g.any ? kSpacing : 0);
            r = {x, g.cursor.y, content.x, content.y};
            g.cursor.x = r.xMax();
            g.extent = std::max(g.extent, content.y);
        } else {
            const float y = g.cursor.y + (g.any ? kSpacing : 0);
            // In a sized column the item is stretched or cut to the column's width; in one that
            // grows, it keeps its own width and extent remembers the widest.
            const float w = g.sized && g.rect.width > 0 ? g.rect.width : content.x;
            r = {g.cursor.x, y, w, content.y};
            g.cursor.y = r.yMax();
            g.extent = std::max(g.extent, w);
        }
        g.any = true;
        return r;
    }

    // Works out where the group starts from the parent's cursor but leaves that cursor alone,
    // since the size is not known yet. endGroup moves it once the items are in. With no parent the
    // group starts at the top-left corner and is as wide as the screen.
    void beginGroup(GroupKind kind) {
        Group g{kind, {}, {}};
        if (groups.empty()) {
            g.rect = {0, 0, static_cast<float>(Screen::width()), 0};
        } else {
            Group& parent = groups.back();
            if (parent.kind == GroupKind::Horizontal) {
                const float x = parent.cursor.x + (parent.any ? kSpacing : 0);
                g.rect = {x, parent.cursor.y, 0, 0};
                g.sized = false;  // a column in a row is as wide as its widest item
            } else {
                const float y = parent.cursor.y + (parent.any ? kSpacing : 0);
                g.rect = {parent.cursor.x, y, parent.sized ? parent.rect.width : 0, 0};
                g.sized = parent.sized;
            }
        }
        g.cursor = g.rect.position();
        groups.push_back(g);
    }

    void endGroup(GroupKind kind, const char* what) {
        // A wrong end changes nothing, so the group that is really open goes on; endPass closes
        // whatever is left over.
        if (groups.empty() || groups.back().kind != kind) {
            logError(std::string("gui: ") + what + " without its begin");
            return;
        }
        Group g = groups.back();
        groups.pop_back();
        // An area sits at an explicit rectangle, so it does not advance its parent's cursor. It
        // does have to take back the clip rectangle that beginArea pushed.
        if (kind == GroupKind::Area) {
            if (ImDrawList* dl = drawList()) dl->PopClipRect();
            return;
        }
        if (groups.empty()) return;
        Group& parent = groups.back();
        // The finished group is one item of its parent.
        if (kind == GroupKind::Horizontal) {
            // Here the cursor has run along x, so it gives the width and extent the height. With
            // items 50 and 30 wide and 20 high, w is 50 + 4 + 30 = 84 and h is 20.
            const float h = g.extent;
            const float w = g.cursor.x - g.rect.x;
            if (parent.kind == GroupKind::Horizontal) {
                // The group's own x already includes the gap before it, so the cursor is set from
                // there and the gap is not added twice.
                parent.cursor.x = g.rect.x + w;
                parent.extent = std::max(parent.extent, h);
            } else {
                parent.cursor.y = g.rect.y + h;
                parent.extent = std::max(parent.extent, w);
            }
        } else {
            // For a column the roles swap: the cursor gives the height, and the width is the fixed
            // one or that of the widest item.
            const float h = g.cursor.y - g.rect.y;
            const float w = g.sized && g.rect.width > 0 ? g.rect.width : g.extent;
            if (parent.kind == GroupKind::Horizontal) {
                parent.cursor.x = g.rect.x + w;
                parent.extent = std::max(parent.extent, h);
            } else {
                parent.cursor.y = g.rect.y + h;
                parent.extent = std::max(parent.extent, w);
            }
        }
        // A group with no items counts too: it has no size, but the next item still gets its gap.
        parent.any = true;
    }

    // A finger that went down this frame inside r (and inside the area's clip).
    const Touch* pressIn(Rect r) const {
        if (covered) return nullptr;
        // A part of an item that sticks out of its area is not visible and must not react to a
        // finger.
        const Rect visible = intersect(r, clip());
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began && visible.contains(t.position)) return &t;
        return nullptr;
    }
    // Unlike pressIn this ignores position and area, so a press anywhere on the screen can take
    // the focus from a text field.
    bool anyPress() const {
        if (covered) return false;
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began) return true;
        return false;
    }
    // An injected press is used up by the first button with that text. With two "OK" buttons in a
    // pass, one injected "OK" presses the one drawn first, and two press both.
    bool takeInjected(std::string_view text) {
        auto it = std::find(presses.begin(), presses.end(), text);
        if (it == presses.end()) return false;
        presses.erase(it);
        return true;
    }

    // The reference is good until the next record call, which may move the whole vector. Callers
    // fill in the extra fields at once.
    GuiItem& record(GuiItemKind kind, Rect r, std::string_view text, const GuiStyle& style) {
        GuiItem item;
        item.kind = kind;
        item.rect = r;
        item.text = std::string(text);
        item.style = style;
        items.push_back(std::move(item));
        return items.back();
    }

    void drawText(Rect r, std::string_view text, const GuiStyle& style) {
        ImDrawList* dl = drawList();
        if (!dl || text.empty()) return;
        const int size = pixelSize(style);
        const float wrap = style.wordWrap ? std::max(1.0f, r.width) : 0.0f;
        const Vec2 ts = textSize(text, size, wrap);
        const int a = static_cast<int>(style.alignment);
        // The alignment values must run row by row from the upper left, three to a row. The value
        // 5 gives column 2 and row 1, which is the right edge at middle height.
        const int col = a % 3, row = a / 3;
        const float x = col == 0 ? r.x : (col == 1 ? r.x + (r.width - ts.x) * 0.5f : r.xMax() - ts.x);
        const float y = row == 0 ? r.y : (row == 1 ? r.y + (r.height - ts.y) * 0.5f : r.yMax() - ts.y);
        // Text larger than its rectangle is cut off there, and the clip also stays within that of
        // the enclosing area. Positions are rounded to whole pixels to keep the glyphs sharp.
        dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), true);
        dl->AddText(font, static_cast<float>(size), ImVec2(std::round(x), std::round(y)), toImColor(style.color),
                    text.data(), text.data() + text.size(), wrap);
        dl->PopClipRect();
    }

    void drawFrame(Rect r, Color fill, Color edge) {
        ImDrawList* dl = drawList();
        if (!dl) return;
        dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), toImColor(fill), 3.0f);
        dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), toImColor(edge), 3.0f);
    }
};

// -- GuiContext -------------------------------------------------------------------------

GuiContext::GuiContext(const AppConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->contentDir = config.contentDir;
    ImFontAtlas& atlas = sharedAtlas(config.contentDir);
    // CreateContext and the calls after it work on the global current context. The one in use
    // before is put back below, so making a context does not disturb another that is in the middle
    // of its pass.
    ImGuiContext* before = ImGui::GetCurrentContext();
    impl_->ctx = ImGui::CreateContext(&atlas);
    ImGui::SetCurrentContext(impl_->ctx);
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui does not write its settings file or its log to the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    impl_->font = atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
    io.FontDefault = impl_->font;
    // Without a renderer the passes still do layout, input and recording, which is enough for
    // running with no display.
    if (config.render != RenderBackend::None) impl_->renderer = makeGuiRenderer();
    if (before) ImGui::SetCurrentContext(before);
    previous_ = g_current;
    g_current = this;
}

GuiContext::~GuiContext() {
    // The renderer has to go before the ImGui context it draws for, and an open frame has to be
    // closed before the context is destroyed.
    shutdown();
    if (impl_->ctx) {
        ImGui::DestroyContext(impl_->ctx);
        impl_->ctx = nullptr;
    }
    if (g_current == this) g_current = previous_;
}

GuiContext* GuiContext::current() { return g_current; }

// EndFrame closes a half-finished pass without drawing it. A second call finds nothing left to do,
// so calling this by hand before the destructor is fine.
void GuiContext::shutdown() {
    Impl& m = *impl_;
    if (m.inPass) {
        m.makeCurrent();
        if (m.frameOpen) ImGui::EndFrame();
        m.frameOpen = false;
        m.inPass = false;
    }
    m.renderer.reset();
    m.held.clear();
    m.hasFocus = false;
}

void GuiContext::beginPass() {
    Impl& m = *impl_;
    // A pass that was never ended is finished here, so its items still reach last and the ImGui
    // frame is closed.
    if (m.inPass) endPass();
    m.inPass = true;
    m.frameOpen = false;
    m.items.clear();
    m.groups.clear();
    // Presses injected from here on, even in the middle of this pass, wait for the next one. The
    // clear is needed because a moved-from vector has no promised content.
    m.presses = std::move(m.injected);
    m.injected.clear();
    m.focusTyped = false;
    if (m.covered) {
        for (const std::string& p : m.presses) logWarning("gui: \"" + p + "\" is covered by a full-screen ad");
        m.presses.clear();
        m.held.clear();
        m.hasFocus = false;
    }
    // Sliders stay held while their finger is down (its last position counts too).
    std::erase_if(m.held, [](const Impl::Held& h) { return !Input::touchById(h.finger).has_value(); });
}

void GuiContext::endPass() {
    Impl& m = *impl_;
    if (!m.inPass) return;
    if (!m.groups.empty()) {
        // The implicit top-level column is not an error; open areas and groups are.
        const bool implicitOnly = m.groups.size() == 1 && m.groups[0].implicit;
        if (!implicitOnly) logError("gui: a pass ended with an area or group still open");
        // Closed from the inside out while the frame is still open, with one pop for each area, so
        // that ImGui's clip stack is balanced before Render.
        while (!m.groups.empty()) {
            if (m.groups.back().kind == Impl::GroupKind::Area)
                if (ImDrawList* dl = m.drawList()) dl->PopClipRect();
            m.groups.pop_back();
        }
    }
    // What remains was asked for by injectPress but matched no button. It is reported and dropped,
    // so it cannot press a button that turns up later.
    for (const std::string& p : m.presses) logWarning("gui: no button \"" + p + "\" to press in this pass");
    m.presses.clear();
    if (m.frameOpen) {
        m.makeCurrent();
        // Render also runs when nothing is shown, because it closes the frame that drawList
        // opened; without it the next NewFrame would come too early.
        ImGui::Render();
        if (m.renderer && !m.covered) m.renderer->render(ImGui::GetDrawData());
        m.frameOpen = false;
    }
    m.inPass = false;
    m.last = std::move(m.items);
    m.items.clear();
}

Vec2 GuiContext::measure(std::string_view text, int fontSize) const {
    return impl_->textSize(text, fontSize > 0 ? fontSize : kDefaultFontSize, 0);
}

// -- Gui --------------------------------------------------------------------------------

namespace {

// The entry point for the drawing calls. With no context they do nothing or hand back their input,
// and the error is logged once per process rather than each frame.
GuiContext::Impl* ctx() {
    GuiContext* c = GuiContext::current();
    if (!c) {
        static bool logged = false;
        if (!logged) logError("gui: drawn with no UI system; nothing is shown");
        logged = true;
        return nullptr;
    }
    return &c->impl();
}

}  // namespace

void Gui::label(Rect r, std::string_view text, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return;
    r = m->absolute(r);
    m->record(GuiItemKind::Label, r, text, style);
    m->drawText(r, text, style);
}

void Gui::label(std::string_view text, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return;
    const int size = pixelSize(style);
    // In a sized column a wrapping label breaks at the column's width.
    float wrap = 0;
    // A column that grows with its items has no width to break at, and neither has a row, so there
    // wrap stays 0 and the text runs on one line.
    if (style.wordWrap && !m->groups.empty() && m->groups.back().kind != GuiContext::Impl::GroupKind::Horizontal &&
        m->groups.back().sized)
        wrap = m->groups.back().rect.width;
    const Rect r = m->place(m->textSize(text, size, wrap));
    m->record(GuiItemKind::Label, r, text, style);
    m->drawText(r, text, style);
}

namespace {

bool buttonAt(GuiContext::Impl& m, Rect r, std::string_view text, const GuiStyle& style) {
    // The press counts when the finger goes down, not when it lifts, so a button returns true in
    // one frame per touch. An injected press is looked at first and needs no finger on the button.
    const bool pressed = m.takeInjected(text) || m.pressIn(r) != nullptr;
    GuiItem& item = m.record(GuiItemKind::Button, r, text, style);
    item.active = pressed;
    m.drawFrame(r, pressed ? Color{0.45f, 0.45f, 0.45f, 0.9f} : Color{0.25f, 0.25f, 0.25f, 0.85f},
                Color{0.8f, 0.8f, 0.8f, 1});
    GuiStyle centred = style;
    centred.alignment = TextAlign::MiddleCenter;
    m.drawText(r, text, centred);
    return pressed;
}

}  // namespace

bool Gui::button(Rect r, std::string_view text, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return false;
    return buttonAt(*m, m->absolute(r), text, style);
}

bool Gui::button(std::string_view text, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return false;
    const Vec2 ts = m->textSize(text, pixelSize(style), 0);
    // Text 40 by 14 gives a button of 56 by 22: 16 more in width, 8 more in height.
    const Rect r = m->place({ts.x + 4 * kPadding, ts.y + 2 * kPadding});
    return buttonAt(*m, r, text, style);
}

void Gui::box(Rect r, std::string_view text, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return;
    r = m->absolute(r);
    m->record(GuiItemKind::Box, r, text, style);
    m->drawFrame(r, Color{0.1f, 0.1f, 0.1f, 0.6f}, Color{0.7f, 0.7f, 0.7f, 1});
    GuiStyle top = style;
    top.alignment = TextAlign::UpperCenter;
    // The text rectangle starts one padding lower and is shorter by as much, so its bottom edge
    // stays on that of the box.
    m->drawText(Rect{r.x, r.y + kPadding, r.width, r.height - kPadding}, text, top);
}

namespace {

float sliderAt(GuiContext::Impl& m, Rect r, float value, float lo, float hi) {
    // A finger that goes down on the slider holds it; the held slider follows its x.
    if (const Touch* t = m.pressIn(r)) {
        // A finger holds one slider at a time. Where two sliders overlap, the one drawn later
        // takes the finger over.
        std::erase_if(m.held, [&](const GuiContext::Impl::Held& h) { return h.finger == t->fingerId; });
        m.held.push_back({t->fingerId, r});
    }
    bool active = false;
    for (const auto& h : m.held) {
        if (!sameRect(h.rect, r)) continue;
        if (auto t = Input::touchById(h.finger)) {
            const float knob = std::min(r.height, 12.0f);
            // The knob's centre travels over the width less one knob. A slider 100 wide and 16
            // high has a knob of 12 and 88 usable; a finger 50 from the left gives (50 - 6) / 88 =
            // 0.5, the middle of the range. The lower limit of 1 avoids a division by zero on very
            // narrow sliders.
            const float usable = std::max(1.0f, r.width - knob);
            const float f = std::clamp((t->position.x - r.x - knob * 0.5f) / usable, 0.0f, 1.0f);
            value = lo + f * (hi - lo);
            active = true;
        }
    }
    // A NaN would pass through the clamp unchanged. The clamp orders its bounds because lo may be
    // above hi, for a slider that runs backwards, and std::clamp needs them in order.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    GuiItem& item = m.record(GuiItemKind::Slider, r, {}, {});
    item.value = value;
    item.minValue = lo;
    item.maxValue = hi;
    item.active = active;
    if (ImDrawList* dl = m.drawList()) {
        const float midY = r.y + r.height * 0.5f;
        dl->AddRectFilled(ImVec2(r.x, midY - 2), ImVec2(r.xMax(), midY + 2), toImColor({0.6f, 0.6f, 0.6f, 0.9f}), 2);
        const float knob = std::min(r.height, 12.0f);
        // An empty range would divide by zero, so its knob rests at the left end.
        const float f = hi != lo ? (value - lo) / (hi - lo) : 0.0f;
        const float kx = r.x + f * std::max(0.0f, r.width - knob);
        dl->AddRectFilled(ImVec2(kx, r.y), ImVec2(kx + knob, r.yMax()),
                          toImColor(active ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 1}), 2);
    }
    return value;
}

// Keeps no text of its own: the caller must store the returned string and pass it in again next
// pass, or the typing is lost. A press inside takes the focus, a press elsewhere drops it.
std::string fieldAt(GuiContext::Impl& m, Rect r, std::string_view text, int maxLength, const GuiStyle& style) {
    if (m.pressIn(r)) {
        m.focused = r;
        m.hasFocus = true;
    } else if (m.hasFocus && sameRect(m.focused, r) && m.anyPress()) {
        m.hasFocus = false;
    }
    std::string out(text);
    const bool focused = m.hasFocus && sameRect(m.focused, r);
    // Two fields with the same rectangle would both count as focused, and the flag stops the
    // second from taking the same typing again.
    if (focused && !m.focusTyped) {
        m.focusTyped = true;  // one field takes one pass's typing
        if (Input::keyDown(Key::Backspace) && !out.empty()) {
            // Steps back over UTF-8 continuation bytes, which have the form 10xxxxxx, so a whole
            // character goes. For the bytes C3 A9 it starts at A9, moves to C3 and erases both.
            std::size_t i = out.size() - 1;
            while (i > 0 && (static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) --i;
            out.erase(i);
        }
        out += Input::inputText();
    }
    // The limit comes after the typing and so also shortens text that was passed in too long. Zero
    // or less means no limit.
    if (maxLength > 0) out = cutUtf8(out, maxLength);
    GuiItem& item = m.record(GuiItemKind::TextField, r, out, style);
    item.active = focused;
    m.drawFrame(r, Color{0.05f, 0.05f, 0.05f, 0.85f}, focused ? Color{1, 1, 0.4f, 1} : Color{0.7f, 0.7f, 0.7f, 1});
    GuiStyle inner = style;
    inner.alignment = TextAlign::MiddleLeft;
    m.drawText(Rect{r.x + kPadding, r.y, r.width - 2 * kPadding, r.height}, out, inner);
    return out;
}

}  // namespace

float Gui::horizontalSlider(Rect r, float value, float lo, float hi) {
    auto* m = ctx();
    if (!m) return value;
    return sliderAt(*m, m->absolute(r), value, lo, hi);
}

float Gui::horizontalSlider(float value, float lo, float hi) {
    auto* m = ctx();
    if (!m) return value;
    // In a sized column the slider takes the column's width, and 100 counts elsewhere.
    return sliderAt(*m, m->place({100, 16}), value, lo, hi);
}

std::string Gui::textField(Rect r, std::string_view text, int maxLength, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return std::string(text);
    return fieldAt(*m, m->absolute(r), text, maxLength, style);
}

std::string Gui::textField(std::string_view text, int maxLength, const GuiStyle& style) {
    auto* m = ctx();
    if (!m) return std::string(text);
    const float h = static_cast<float>(pixelSize(style)) + 2 * kPadding;
    const Vec2 ts = m->textSize(text, pixelSize(style), 0);
    return fieldAt(*m, m->place({std::max(100.0f, ts.x + 2 * kPadding), h}), text, maxLength, style);
}

void Gui::beginArea(Rect r) {
    auto* m = ctx();
    if (!m) return;
    // An area inside another is placed relative to the outer one. The absolute rectangle is
    // stored, so items inside need to add this one corner and not a chain of them.
    r = m->absolute(r);
    m->record(GuiItemKind::Area, r, {}, {});
    GuiContext::Impl::Group g{GuiContext::Impl::GroupKind::Area, r, r.position()};
    m->groups.push_back(g);
    // The true makes ImGui intersect the new clip with the current one, so a nested area cannot
    // draw outside its parent.
    if (ImDrawList* dl = m->drawList()) dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), true);
}

void Gui::endArea() {
    if (auto* m = ctx()) m->endGroup(GuiContext::Impl::GroupKind::Area, "endArea");
}
void Gui::beginVertical() {
    if (auto* m = ctx()) m->beginGroup(GuiContext::Impl::GroupKind::Vertical);
}
void Gui::endVertical() {
    if (auto* m = ctx()) m->endGroup(GuiContext::Impl::GroupKind::Vertical, "endVertical");
}
void Gui::beginHorizontal() {
    if (auto* m = ctx()) m->beginGroup(GuiContext::Impl::GroupKind::Horizontal);
}
void Gui::endHorizontal() {
    if (auto* m = ctx()) m->endGroup(GuiContext::Impl::GroupKind::Horizontal, "endHorizontal");
}

// The items of the pass so far. The span is good until the next item is recorded or the pass ends,
// whichever comes first.
std::span<const GuiItem> Gui::items() {
    GuiContext* c = GuiContext::current();
    if (!c) return {};
    return c->impl().items;
}

std::span<const GuiItem> Gui::lastPass() {
    GuiContext* c = GuiContext::current();
    if (!c) return {};
    return c->impl().last;
}

// Searches the last finished pass, so a button drawn in the running pass is not found yet. With
// equal texts the one drawn first wins. The pointer is good until the next pass ends.
const GuiItem* Gui::findButton(std::string_view text) {
    for (const GuiItem& i : lastPass())
        if (i.kind == GuiItemKind::Button && i.text == text) return &i;
    return nullptr;
}

void Gui::injectPress(std::string_view text) {
    if (auto* m = ctx()) m->injected.emplace_back(text);
}

// Touches are ignored from this moment, while waiting presses and the focus are dropped at the
// next beginPass. Items are still recorded when covered, but endPass does not render them.
void Gui::setCovered(bool covered) {
    if (GuiContext* c = GuiContext::current()) c->impl().covered = covered;
}

bool Gui::covered() {
    GuiContext* c = GuiContext::current();
    return c && c->impl().covered;
}

}  // namespace glb
