// Text rasterised with SDL2_ttf into textures, cached per distinct text,
// pixel size, weight and wrap width. Entries not used for a while are dropped
// (endFrame). The font is DejaVu Sans (regular and bold): content/fonts/ when
// it holds the files, otherwise the system's fonts-dejavu-core folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"

namespace glb {

class Texture;

struct TextImage {
    std::shared_ptr<Texture> texture;  // white glyphs on clear; tint when drawing
    int width = 0, height = 0;         // pixels
};

class TextCache {
public:
    // `contentDir` "" looks in the source tree's content folder.
    explicit TextCache(std::string contentDir = "");
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text (wrapped at wrapWidth pixels; 0 wraps only at line
    // feeds). Null for empty text or when no font can be opened (logged once).
    const TextImage* get(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);
    // Size in pixels of the text as get() would render it (not cached).
    Vec2 measure(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);
    // Drops entries unused for `maxIdleFrames` calls of endFrame.
    void endFrame(int maxIdleFrames = 300);
    std::size_t size() const { return count_; }
    bool fontAvailable();

private:
    struct Entry {
        std::string text;
        int pixelSize;
        bool bold;
        int wrapWidth;
        TextImage image;
        int64_t lastUsed;
    };
    struct FontHandle;
    FontHandle* font(int pixelSize, bool bold);

    std::string contentDir_;
    std::unordered_map<uint64_t, std::vector<Entry>> entries_;
    std::unordered_map<int, std::unique_ptr<FontHandle>> fonts_;
    std::size_t count_ = 0;
    int64_t frame_ = 0;
    bool ttfStarted_ = false;
    bool failed_ = false;
};

}  // namespace glb
