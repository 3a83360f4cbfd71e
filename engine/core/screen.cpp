/*
 * Keeps the pixel size in globals; setSize turns a zero or negative side into 1.
 */
#include "engine/core/screen.h"

namespace glb {
namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::setSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

}  // namespace glb
