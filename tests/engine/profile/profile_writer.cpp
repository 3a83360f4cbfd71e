// Test child: opens the profile named on the command line and, frame after
// frame, writes 20 keys holding the frame number, commits, and then prints
// the frame number. The durability test kills it at random moments.
#include <cstdio>
#include <string>

#include "engine/profile/profile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROFILE\n", argv[0]);
        return 1;
    }
    auto profile = glb::Profile::open(argv[1]);
    if (!profile->persistent()) return 3;

    // Keys 0..15 ints, 16..17 floats, 18..19 texts: every kind in one commit.
    std::string keys[20];
    for (int k = 0; k < 20; ++k) keys[k] = "frame" + std::to_string(k);

    int frame = profile->getInt(keys[0]);
    for (;;) {
        ++frame;
        for (int k = 0; k < 16; ++k) profile->setInt(keys[k], frame);
        for (int k = 16; k < 18; ++k) profile->setFloat(keys[k], static_cast<float>(frame));
        for (int k = 18; k < 20; ++k) profile->setString(keys[k], std::to_string(frame));
        if (!profile->commit()) return 2;
        std::printf("%d\n", frame);
        std::fflush(stdout);
    }
}
