/*
 * Turns strings into white-on-clear textures and keeps them, so that drawing the same text again
 * costs one lookup. get() hashes the text and its style to a bucket, compares the entries there in
 * full, and rasterises on a miss with a font that font() opens on demand. The SDL_ttf library is
 * started by the first font request and stopped by the destructor. endFrame() advances the frame
 * counter that get() stamps on entries, and it is the only place that drops idle ones.
 */
#include "engine/ui/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>

#include "engine/core/content_folder.h"
#include "engine/core/log.h"
#include "engine/math/color.h"

#include "engine/render/texture.h"

namespace glb {

// Owns one open font. The null check matters because font() builds the handle before it tries to
// open the file, so a failed open destroys an empty handle.
struct TextCache::FontHandle {
    TTF_Font* font = nullptr;
    ~FontHandle() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// Prefers the content folder's copy and falls back to the system path without checking that it
// exists; a missing file shows up when font() opens it. The error_code overload keeps exists()
// from throwing.
std::string fontPath(const std::string& contentDir, bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string dir = contentDir.empty() ? contentFolder() : contentDir;
    std::error_code ec;
    std::string local = dir + "/fonts/" + file;
    if (std::filesystem::exists(local, ec)) return local;
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

// The hash only picks a bucket. Two different texts may share a key, which is why get() still
// compares every field.
uint64_t keyOf(std::string_view text, int size, bool bold, int wrap) {
    uint64_t h = std::hash<std::string_view>{}(text);
    h ^= (static_cast<uint64_t>(size) << 1) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(wrap) << 17) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (bold ? 0x165667B19E3779F9ull : 0);
}

}  // namespace

TextCache::TextCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// The order matters: fonts must be closed while SDL_ttf is still running, but members are
// destroyed only after this body, so they are cleared by hand before TTF_Quit.
TextCache::~TextCache() {
    entries_.clear();
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Opens each size and weight once and keeps it until the cache is destroyed. Any failure sets
// failed_, which is never reset: later calls return null at once, even for fonts that are already
// open, and the error is logged a single time.
TextCache::FontHandle* TextCache::font(int pixelSize, bool bold) {
    if (failed_) return nullptr;
    // Packs size and weight into one integer: 16 regular gives 32, 16 bold gives 33.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            logError(std::string("text: cannot start the font rasteriser: ") + TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    const std::string path = fontPath(contentDir_, bold);
    auto h = std::make_unique<FontHandle>();
    h->font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!h->font) {
        logError("text: cannot open the font " + path + " (" + TTF_GetError() + "); text is not drawn");
        failed_ = true;
        return nullptr;
    }
    FontHandle* raw = h.get();
    fonts_.emplace(key, std::move(h));
    return raw;
}

// Has the side effect of starting SDL_ttf and opening the regular font at 16 pixels, and of
// setting failed_ if that does not work.
bool TextCache::fontAvailable() { return font(16, false) != nullptr; }

Vec2 TextCache::measure(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return {};
    FontHandle* f = font(std::max(1, pixelSize), bold);
    if (!f) return {};
    std::string s(text);
    // A single line can be sized without drawing it. Wrapped or multi-line text is rendered in
    // full on each call, so it costs much more.
    if (wrapWidth <= 0 && s.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f->font, s.c_str(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Wrapped sizes come from a render (SDL_ttf has no wrapped measure).
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f->font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surf) return {};
    Vec2 size{static_cast<float>(surf->w), static_cast<float>(surf->h)};
    SDL_FreeSurface(surf);
    return size;
}

// The pointer refers to an element of a bucket vector. It can be invalidated by a later get() that
// adds to the same bucket or by an endFrame() that removes entries, so do not hold on to it across
// those calls.
const TextImage* TextCache::get(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return nullptr;
    // Clamped before hashing so that equivalent requests share an entry: wrap widths of -5 and 0
    // both become 0.
    pixelSize = std::max(1, pixelSize);
    wrapWidth = std::max(0, wrapWidth);
    const uint64_t key = keyOf(text, pixelSize, bold, wrapWidth);
    // This creates the bucket even if rendering fails below; endFrame() later erases buckets that
    // stayed empty.
    auto& bucket = entries_[key];
    for (Entry& e : bucket) {
        if (e.pixelSize == pixelSize && e.bold == bold && e.wrapWidth == wrapWidth && e.text == text) {
            e.lastUsed = frame_;
            return &e.image;
        }
    }
    FontHandle* f = font(pixelSize, bold);
    if (!f) return nullptr;
    std::string s(text);
    SDL_Surface* surf = wrapWidth > 0 || s.find('\n') != std::string::npos
                            ? TTF_RenderUTF8_Blended_Wrapped(f->font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                             static_cast<Uint32>(wrapWidth))
                            : TTF_RenderUTF8_Blended(f->font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) {
        logError(std::string("text: cannot render \"") + s + "\": " + TTF_GetError());
        return nullptr;
    }
    // RGBA bytes in memory order, rows top-down.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return nullptr;
    Entry e{s, pixelSize, bold, wrapWidth, {}, frame_};
    e.image.width = rgba->w;
    e.image.height = rgba->h;
    std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch rather than width * 4, since SDL may pad the end of a row.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            pixels[static_cast<std::size_t>(y) * rgba->w + x] = Color32{p[0], p[1], p[2], p[3]};
        }
    }
    e.image.texture = Texture::fromTopDownRows(rgba->w, rgba->h, pixels);
    if (e.image.texture) {
        e.image.texture->setWrap(TextureWrap::Clamp);
        e.image.texture->setName("text:" + s);
    }
    SDL_FreeSurface(rgba);
    bucket.push_back(std::move(e));
    ++count_;
    return &bucket.back().image;
}

void TextCache::endFrame(int maxIdleFrames) {
    ++frame_;
    // Sweeps on every 60th call only, so an entry can outlive its limit by a while. With the
    // default of 300, one last used at frame 10 survives the sweep at 300 (idle 290) and goes at
    // 360 (idle 350).
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& bucket = it->second;
        const std::size_t before = bucket.size();
        std::erase_if(bucket, [&](const Entry& e) { return frame_ - e.lastUsed > maxIdleFrames; });
        count_ -= before - bucket.size();
        it = bucket.empty() ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace glb
