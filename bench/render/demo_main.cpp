// glebarrow with the demo scene's behaviours (engine/render/demo.h) registered.
#include "engine/app/app.h"
#include "engine/render/demo.h"

int main(int argc, char** argv) {
    glb::registerRenderDemoTypes();
    return glb::runMain(argc, argv);
}
