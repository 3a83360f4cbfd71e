// The content folder of this run: scenes, prefabs, meshes, textures, clips,
// fonts and the deployment settings all come from it. One folder for the
// whole process, resolved in one place:
//   1. --content DIR (the app calls setContentFolder with it),
//   2. $GLB_CONTENT_DIR,
//   3. the installed data folder, <prefix>/share/glebarrow/content beside the
//      executable's <prefix>/bin (what `cmake --install` lays out),
//   4. a folder "content" holding build.json beside the executable or in a
//      folder above it (the source tree, or the link a build made elsewhere
//      puts at the top of its build folder),
//   5. "content" in the working folder.
// The first that holds a build.json wins (1 and 2 are taken as given).
#pragma once

#include <string>

namespace glb {

// The folder in use: the one set last, else the one findContentFolder gives
// (looked up once).
const std::string& contentFolder();
// Makes `dir` the content folder of the run ("" goes back to looking it up).
void setContentFolder(std::string dir);
// Looks the folder up as above, ignoring what setContentFolder set.
std::string findContentFolder();

}  // namespace glb
