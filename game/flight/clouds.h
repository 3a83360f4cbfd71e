// The cloud layer: up to six particle cloud sets "cloud1".."cloud6", each with
// a visibility component, and one transparency panel with two sliders.
//
// The density and darkness and the selection are shared by every cloud and
// outlive the scene (until the game restarts). A set label "x" marks the one
// selected set; every other label holds its set's digit, and a visible set
// whose label is its own digit hides itself on its next frame. So at first
// only set 5 ("x") shows. Density acts through the emission rate, so the sky
// changes only as old particles die; darkness tints the cloud material.
#pragma once

#include <array>
#include <string>

#include "engine/core/core.h"

namespace glb {

// transparency: the immediate-mode panel with the density and darkness sliders.
class CloudControls : public Behaviour {
public:
    static inline float density = 1.f;   // 0.5..1.5
    static inline float darkness = 0.f;  // 0..0.4

    static void describe(Schema<CloudControls>& s);
    void onGui() override;
};

// visibility: one cloud set and its selection button.
class CloudSet : public Behaviour {
public:
    // Labels of sets 1..6 (index 0..5); "x" is the selected one.
    static inline std::array<std::string, 6> labels{"1", "2", "3", "4", "x", "6"};
    static inline float rate = 0.f;  // the base emission rate (of the cloud that started last)

    float tr = 1;   // the density last applied
    float drk = 0;  // the darkness last applied

    static void describe(Schema<CloudSet>& s);
    // Selects set `k` (1..6): its label becomes "x", every other its digit.
    static void select(int k);
    // Back to the labels of a fresh start (tests and tools).
    static void resetShared();

    void onStart() override;
    void onFrame() override;
    void onGui() override;

    // This object's set number from its name "cloudK"; 0 for any other name.
    int setNumber() const;
};

}  // namespace glb
