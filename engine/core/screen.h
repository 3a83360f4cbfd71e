// The screen (window or offscreen target) in pixels, and the reference
// resolution the UI is laid out in. Set by the app at start and on resize.
#pragma once

namespace glb {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    // The UI's reference resolution.
    static constexpr int referenceWidth() { return 1280; }
    static constexpr int referenceHeight() { return 720; }
};

}  // namespace glb
