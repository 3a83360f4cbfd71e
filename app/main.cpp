// glebarrow: the game (see engine/app/cli.h for the command line).
#include "engine/app/app.h"
#include "engine/app/modules.h"

#if defined(GLB_HAS_GAME) && __has_include("game/module.h")
#include "game/module.h"
#endif

int main(int argc, char** argv) {
#if defined(GLB_HAS_GAME) && __has_include("game/module.h")
    glb::addExtraTypes(&glb::registerGameTypes);
#endif
    return glb::runMain(argc, argv);
}
