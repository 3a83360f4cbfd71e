// Every stored key of the game, with its kind and its default, in one place.
//
// Behaviours read and write the profile through these typed names (see
// game/core/prefs.h), so a key is always used with the kind it is stored as
// and read with the default it is meant to have:
//
//   int cash = prefs::get(keys::totalCash);
//   prefs::set(keys::totalCash, cash - price);
//   bool owned = prefs::owned(keys::unlock, 3);
//
// Value conventions (writers and readers compare against these exact values):
//   request flag   10 = raised; the consumer lowers it to 0, 20 or 100 when it acted
//   on/off pair    10 = on or happened, 20 = off or running
//   outcome        0 running, 10 failed, 20 completed ("firefired");
//                  0 not yet, 100 happened (racing)
//   text one-shot  "done" (or "closedopen") raised; the consumer writes "no"
//   owned marker   item K is owned when its key holds K (item 0 needs no key)
//   progress slot  the highest completed level number, 0 = none; only ever raised
//
// Every key declared here lists itself in keys::all() (declaration order), so
// the table below is the only list there is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glb {

enum class KeyKind { Int, Float, Text };

// The kinds of key. Each one adds itself to the table of keys when it is made.
struct IntKey {
    IntKey(const char* name, int def = 0, bool alias = false);
    const char* name;
    int def;
};
struct FloatKey {
    FloatKey(const char* name, float def = 0.f, bool alias = false);
    const char* name;
    float def;
};
struct TextKey {
    TextKey(const char* name, const char* def = "", bool alias = false);
    const char* name;
    const char* def;
};
// Numbered int keys: prefix + member number, members first..last.
struct IntFamily {
    IntFamily(const char* prefix, int first, int last, int def = 0);
    std::string name(int member) const { return prefix + std::to_string(member); }
    bool contains(int member) const { return member >= first && member <= last; }
    const char* prefix;
    int first;
    int last;
    int def;
};

namespace keys {

// -- economy and ownership -------------------------------------------------------------
inline const IntKey totalCash{"totalCash"};                 // cash balance
inline const IntKey freecash{"freecash"};                   // reward owed by the next video: 10 cash, 20 skip level, 0 none
inline const IntKey freecashCOUNTER{"freecashCOUNTER"};     // free-cash rewards left (2 once the menu started)
inline const IntKey fortunwheeelcoins{"fortunwheeelcoins"}; // 10 = the next video pays one life
// Vehicle K (1..19) and big plane K (1..10) share "unlockK": buying either owns both.
inline const IntFamily unlock{"unlock", 1, 19};
// Small plane K; only 1..7 can be bought.
inline const IntFamily unlock_small{"unlock_small", 1, 8};

// -- selection and navigation ----------------------------------------------------------
inline const IntKey modeselectionz{"modeselectionz"};       // game mode 1..7 (1 field work, 2 parking)
inline const IntKey carselected{"carselected"};             // showroom position 0..5 on display
inline const IntKey carselectednow{"carselectednow"};       // vehicle chosen for play 0..19
inline const IntKey planselectedbig{"planselectedbig"};     // big plane 0..10
inline const IntKey planselectedsmall{"planselectedsmall"}; // small plane 0..7
inline const IntKey carselect_tempo{"carselect_tempo"};     // big plane last shown on trial 0..10
inline const IntKey carselect_tempo_small{"carselect_tempo_small"};  // small plane on trial 0..7
inline const TextKey carselect_tempo_bigbool{"carselect_tempo_bigbool"};      // one-shot "done"
inline const TextKey carselect_tempo_smallbool{"carselect_tempo_smallbool"};  // one-shot "done"
inline const IntKey profileselected{"profileselected"};     // pilot portrait 0..9
inline const TextKey gendercheck{"gendercheck"};            // "male" / "female"
inline const IntKey lvlnum_selected{"lvlnum_selected"};     // stored copy of the chosen level number
inline const IntKey onebool{"onebool"};                     // 1 = the plane panel shows the stored planes again
inline const IntKey completNext{"completNext"};             // return request: 10 = open the level list on arrival
inline const IntKey succcessful{"succcessful"};             // 10 = a level of the second farm menu was won
inline const IntKey chechstatus{"chechstatus"};             // written 0 by the main menu

// -- progress and score ----------------------------------------------------------------
// Progress slots: flight uses "levels0", farming "levels" + mode ("levels1".."levels7").
inline const IntFamily levelsSlot{"levels", 0, 19};
inline const IntKey levels{"levels"};                       // single slot: second farm menu and racing
inline const IntKey levelselect{"levelselect"};             // level 1..10 chosen in the second farm menu
inline const IntKey Completedscore{"Completedscore"};       // score
inline const IntKey Unlocked{"Unlocked"};                   // read by the third level list; never written
inline const IntKey Level14{"Level14"};                     // read by the third level list; never written
inline const TextKey savename{"savename"};                  // leaderboard name ("vesk" when the field is empty)
inline const IntKey gameover{"gameover"};                   // leaderboard panel: 10 open, 0 closed

// -- sound and controls ----------------------------------------------------------------
inline const FloatKey soundslider{"soundslider"};           // master volume 0..1
inline const IntKey soundd{"soundd"};                       // 10 on, 20 muted
inline const TextKey Sound{"Sound", "enabled"};             // "enabled" / "muted"
// The race menu reads "Sound" as an int; a text key then reads as the default 0.
inline const IntKey SoundAsInt{"Sound", 0, true};
inline const TextKey controlcheck{"controlcheck"};          // "manual" / "tilt" / "joystick"
inline const FloatKey horizonnt{"horizonnt"};               // joystick axes x 0.5
inline const FloatKey verticnt{"verticnt"};
inline const TextKey pausedgame{"pausedgame"};              // flight: "done" paused or ended, "no" playing

// -- farming level state ---------------------------------------------------------------
inline const IntKey completeBG{"completeBG"};               // 10 = task finished; the controller writes 20
inline const IntKey faileddd{"faileddd"};                   // 20 running, 10 time ran out
inline const IntKey fieldRipe{"fieldRipe"};                 // 20 = the level timer may run
inline const IntKey allfollow{"allfollow"};                 // task phase: 1 or 10, then 100, 200, 300
inline const FloatKey fasalkatti{"fasalkatti"};             // work count of the field (of 220)
inline const TextKey fellinwater{"fellinwater"};            // "no" / "done"
inline const TextKey stairleadder{"stairleadder"};          // "no" / "yes"; the consumer writes "nop"

// -- flight level state ----------------------------------------------------------------
inline const IntKey firefired{"firefired"};                 // 0 running, 10 failed, 20 completed
inline const IntKey timez{"timez"};                         // 0 timer runs, 10 stopped
inline const IntKey timeraward{"timeraward"};               // whole seconds left
inline const IntKey CheckPointCounter{"CheckPointCounter"};
inline const IntKey CheckPointraward{"CheckPointraward"};   // +100 per checkpoint
inline const TextKey onetimecaling{"onetimecaling"};        // "yes" until the end was handled
inline const TextKey Mobilecanvas{"Mobilecanvas"};          // "ON" / "OFF"
inline const TextKey PlanHandBrkez{"PlanHandBrkez"};        // "yes" held / "no"
inline const TextKey playbtninstrct{"playbtninstrct"};      // one-shot "done"
inline const TextKey gopressed{"gopressed"};                // one-shot "yes"
inline const TextKey skipp{"skipp"};                        // "skipdemo" / "no"
inline const TextKey joystickStatecheck{"joystickStatecheck"};  // "true" / "false"
inline const TextKey virtualspeeedoff{"virtualspeeedoff"};  // "yes" / "no"
inline const IntKey celebrated{"celebrated"};               // 10 = celebration request
inline const IntKey celebratedlve3{"celebratedlve3"};
inline const IntKey celebratedlve9{"celebratedlve9"};
inline const TextKey cam_particle{"cam_particle"};          // one-shot "done"
inline const TextKey firelevel_particles{"firelevel_particles"};  // one-shot "done"
inline const TextKey firelevel_particles_M9{"firelevel_particles_M9"};
inline const TextKey plane_firelevel_particles{"plane_firelevel_particles"};
inline const TextKey fireoff{"fireoff"};                    // "no" / "yes"
inline const TextKey planegearonoff{"planegearonoff"};      // one-shot "closedopen"
inline const TextKey TIREOPEN{"TIREOPEN"};                  // "opentire" / "closetire" / "NO"
inline const FloatKey checkaltitude{"checkaltitude"};
inline const FloatKey throtlespeed{"throtlespeed"};
inline const FloatKey throtlespeedNEW{"throtlespeedNEW"};   // at most 62
// First written as the int 0, so float reads give 0.0 until the first float write.
inline const IntKey throtlespeedNEWAsInt{"throtlespeedNEW", 0, true};
inline const FloatKey powerpluszPP{"powerpluszPP"};
inline const FloatKey powerpluszPPtt{"powerpluszPPtt"};
inline const IntKey LongPressEventTriggerHeightU_P{"LongPressEventTriggerHeightU_P"};  // 10 held, 20 released
inline const FloatKey LongPressleftright{"LongPressleftright"};
inline const FloatKey LongPressupdown{"LongPressupdown"};
inline const IntKey planselected{"planselected"};           // read by the plane activator; never written

// -- racing and reward display ---------------------------------------------------------
inline const IntKey alreadyCompleted{"alreadyCompleted"};   // 0 open, 100 won
inline const IntKey alreadyFailed{"alreadyFailed"};         // 0 open, 100 lost
inline const IntKey car{"car"};                             // cycle colour 2, 3 or 4
inline const IntKey tractorSelect{"tractorSelect"};         // cycle chosen in the race menu
inline const TextKey successsprite{"successsprite"};        // read by the life alert; never written
inline const TextKey failedsprite{"failedsprite"};

}  // namespace keys

// The values behaviours pass through the int keys above (the value
// conventions at the top of this file), by name.
namespace flag {
// Request flags ("completNext", "completeBG", "succcessful", "fortunwheeelcoins").
inline constexpr int raised = 10;    // the writer asks
inline constexpr int answered = 20;  // the consumer acted ("completeBG"); "completNext" at ads start-up
inline constexpr int consumed = 100; // the hub opened the level list a return asked for ("completNext")
// On/off pairs ("soundd").
inline constexpr int on = 10;
inline constexpr int off = 20;
// Level state ("faileddd", "fieldRipe").
inline constexpr int failed = 10;   // the time ran out
inline constexpr int running = 20;  // the level runs; "fieldRipe": its timer may run
// The reward the next video pays ("freecash").
inline constexpr int rewardCash = 10;
inline constexpr int rewardSkipLevel = 20;
}  // namespace flag

namespace keys {

// One stored key: families are expanded, the second-kind readers of "Sound" and
// "throtlespeedNEW" are left out (the key is listed with its stored kind).
struct KeyInfo {
    std::string name;
    KeyKind kind;
    int intDefault = 0;
    float floatDefault = 0.f;
    std::string textDefault;
};
const std::vector<KeyInfo>& all();
// nullptr for a name that is not a key of the game.
const KeyInfo* find(std::string_view name);

}  // namespace keys
}  // namespace glb
