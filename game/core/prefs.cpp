/*
 * Puts typed reads and writes over the current profile and builds the game's stored rules on them.
 * Each call asks for Profile::current() afresh, so nothing is cached here between calls. Numbered
 * keys pass a membership check before the profile is touched. The progress functions choose a slot
 * and store a level in it, and the first-run functions write starting values, some only when the
 * key is absent.
 */
#include "game/core/prefs.h"

#include "engine/core/log.h"
#include "engine/profile/profile.h"

namespace glb {
namespace prefs {

int get(const IntKey& k) { return Profile::current().getInt(k.name, k.def); }
int get(const IntKey& k, int def) { return Profile::current().getInt(k.name, def); }
float get(const FloatKey& k) { return Profile::current().getFloat(k.name, k.def); }
float get(const FloatKey& k, float def) { return Profile::current().getFloat(k.name, def); }
std::string get(const TextKey& k) { return Profile::current().getString(k.name, k.def); }
std::string get(const TextKey& k, std::string_view def) { return Profile::current().getString(k.name, def); }
void set(const IntKey& k, int v) { Profile::current().setInt(k.name, v); }
void set(const FloatKey& k, float v) { Profile::current().setFloat(k.name, v); }
void set(const TextKey& k, std::string_view v) { Profile::current().setString(k.name, v); }
bool has(const IntKey& k) { return Profile::current().hasKey(k.name); }
bool has(const FloatKey& k) { return Profile::current().hasKey(k.name); }
bool has(const TextKey& k) { return Profile::current().hasKey(k.name); }

namespace {
// Only logs and reports; the callers decide what a bad member means, the default for a read and no
// write at all for a set.
bool checkMember(const IntFamily& f, int member, const char* what) {
    if (f.contains(member)) return true;
    logError(std::string("profile: ") + what + " of \"" + f.name(member) + "\", which is not a key (\"" +
             f.prefix + "\" runs " + std::to_string(f.first) + ".." + std::to_string(f.last) + ")");
    return false;
}
}  // namespace

int get(const IntFamily& f, int member) {
    if (!checkMember(f, member, "read")) return f.def;
    return Profile::current().getInt(f.name(member), f.def);
}

void set(const IntFamily& f, int member, int v) {
    if (!checkMember(f, member, "write")) return;
    Profile::current().setInt(f.name(member), v);
}

bool owned(const IntFamily& f, int item) {
    if (item == 0) return true;
    // The key must hold the item's own number: item 3 is owned when its key holds 3, while a
    // stored 1 does not count.
    return get(f, item) == item;
}

void setOwned(const IntFamily& f, int item) {
    if (item == 0) return;
    set(f, item, item);
}

int index(const IntKey& k, int count) {
    int v = get(k);
    // With 5 items, 0..4 pass and a stored 5 gives 0. A count of 0 also gives 0, so a caller with
    // an empty list must not use the result as an index.
    if (v >= 0 && v < count) return v;
    logError(std::string("profile: \"") + k.name + "\" holds " + std::to_string(v) + ", outside its list of " +
             std::to_string(count) + "; using item 0");
    return 0;
}

}  // namespace prefs

namespace progress {

bool raise(const std::string& slotKey, int level) {
    Profile& p = Profile::current();
    // An equal level is no raise: a slot holding 5 refuses 5, while 7 is stored directly even if 6
    // was never recorded.
    if (p.getInt(slotKey) >= level) return false;
    p.setInt(slotKey, level);
    return true;
}

std::string modeSlot(int mode) {
    // Mode 0 is refused because member 0 of the same family is the flight slot, which
    // completeFlight writes.
    if (mode < 1 || mode > kModes) {
        logError("profile: game mode " + std::to_string(mode) + " is outside 1.." + std::to_string(kModes) +
                 "; using the progress of mode 1");
        mode = 1;
    }
    return keys::levelsSlot.name(mode);
}

std::string farmingSlot() { return modeSlot(prefs::get(keys::modeselectionz)); }

bool completeFarming(int level) {
    // The raise comes first and gates the score, so replaying a recorded level adds nothing.
    if (!raise(farmingSlot(), level)) return false;
    prefs::set(keys::Completedscore, prefs::get(keys::Completedscore) + kFarmingScore);
    return true;
}

bool skipFarming(int level) { return raise(farmingSlot(), level); }

bool completeFlight(int level) {
    const std::string slot = keys::levelsSlot.name(0);
    bool raised = raise(slot, level);
    // The cap follows the raise, and the result tells of the raise alone: with 14 stored, level 15
    // is stored, cut back to 14, and the call returns true.
    if (Profile::current().getInt(slot) > kFlightSlotCap) Profile::current().setInt(slot, kFlightSlotCap);
    return raised;
}

bool completeSingle(int level) {
    if (prefs::get(keys::levels, 0) > level) return false;
    prefs::set(keys::levels, level);
    prefs::set(keys::Completedscore, prefs::get(keys::Completedscore) + kSingleSlotScore);
    return true;
}

}  // namespace progress

namespace firstrun {

void mainMenuPanels() {
    if (!prefs::has(keys::freecashCOUNTER)) prefs::set(keys::freecashCOUNTER, 2);
}

void settingsPanel() {
    if (!prefs::has(keys::controlcheck)) prefs::set(keys::controlcheck, "manual");
}

void soundButtons() {
    if (!prefs::has(keys::soundd)) prefs::set(keys::soundd, flag::on);
}

void planePanel(bool bigPlaneLevel) {
    if (!prefs::has(keys::planselectedbig)) prefs::set(keys::planselectedbig, 0);
    if (!bigPlaneLevel && !prefs::has(keys::planselectedsmall)) prefs::set(keys::planselectedsmall, 0);
}

// Has no check for an existing value, so a volume stored earlier is replaced whenever the loading
// screen's component is created.
void loadingScreen() { prefs::set(keys::soundslider, 1.0f); }

void oneButtonMute() { prefs::set(keys::Sound, "enabled"); }

void adsStartup() { prefs::set(keys::completNext, flag::answered); }

}  // namespace firstrun
}  // namespace glb
