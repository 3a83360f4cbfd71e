// Typed access to the current profile, and the rules the game keeps on top of
// it: owned markers, stored indices, progress slots and first-run defaults.
//
// A read gives the key's own default (game/core/keys.h) when the key is absent
// or stored with another kind; a reader that names its own default passes it.
#pragma once

#include <string>
#include <string_view>

#include "game/core/keys.h"

namespace glb::prefs {

int get(const IntKey& k);
int get(const IntKey& k, int def);
float get(const FloatKey& k);
float get(const FloatKey& k, float def);
std::string get(const TextKey& k);
std::string get(const TextKey& k, std::string_view def);
void set(const IntKey& k, int v);
void set(const FloatKey& k, float v);
void set(const TextKey& k, std::string_view v);
bool has(const IntKey& k);
bool has(const FloatKey& k);
bool has(const TextKey& k);

// Numbered keys. A member outside the family is a logged error: reads give the
// family's default, writes are dropped.
int get(const IntFamily& f, int member);
void set(const IntFamily& f, int member, int v);

// Owned markers: item 0 is always owned; item K when its key holds K.
bool owned(const IntFamily& f, int item);
void setOwned(const IntFamily& f, int item);

// A stored index into a list of `count` items. An index outside the list (a
// damaged profile) gives item 0 and a logged error; the key is left as it is.
int index(const IntKey& k, int count);

}  // namespace glb::prefs

namespace glb::progress {

// Farming levels have no more than this many modes, and flight no more than
// this many levels on record.
inline constexpr int kModes = 7;
inline constexpr int kFlightSlotCap = 14;
inline constexpr int kFarmingScore = 5;
inline constexpr int kSingleSlotScore = 2;

// Raises a slot to `level` when it holds less; a slot never goes down.
// Returns whether it was raised.
bool raise(const std::string& slotKey, int level);

// The slot of farming play: "levels" + "modeselectionz". A mode outside 1..7
// is a logged error and counts as mode 1.
std::string farmingSlot();
// The slot of the mode level list of `mode` (the same numbering).
std::string modeSlot(int mode);
// Farming completion: raises the farming slot and adds 5 to the score when it
// did. Returns whether it raised.
bool completeFarming(int level);
// The skip-level reward: raises the farming slot, no score.
bool skipFarming(int level);
// Flight completion: raises "levels0", then keeps it at 14 at most.
bool completeFlight(int level);
// The single slot "levels": stores `level` when it holds at most `level`
// (so completing the highest level again counts again) and adds 2 to the
// score. Returns whether it stored.
bool completeSingle(int level);

}  // namespace glb::progress

namespace glb::firstrun {

// Each installs its keys when the named screen starts.
void mainMenuPanels();                  // "freecashCOUNTER" 2 when absent
void settingsPanel();                   // "controlcheck" "manual" when absent
void soundButtons();                    // "soundd" 10 when absent
void planePanel(bool bigPlaneLevel);    // "planselectedbig" 0 when absent; "planselectedsmall" 0
                                        // when absent and the level uses a small plane
void loadingScreen();                   // "soundslider" 1.0, always
void oneButtonMute();                   // "Sound" "enabled", always
void adsStartup();                      // "completNext" 20, always

}  // namespace glb::firstrun
