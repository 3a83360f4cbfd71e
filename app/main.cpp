// glebarrow: the game (see app/cli.h for the command line).
#include "app/app.h"
#include "app/modules.h"
#include "game/module.h"

int main(int argc, char** argv) {
    glb::addExtraTypes(&glb::registerGameTypes);
    return glb::runMain(argc, argv);
}
