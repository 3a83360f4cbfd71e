/*
 * Adds the component types of the farm levels to the global registry, each under a string that
 * spells its type name, and finishes with the farm script actions. It has to run before anything
 * looks up one of these names there.
 */
#include "game/farming/level_types.h"

#include "engine/core/registry.h"
#include "game/farming/farm_script.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/level_setup.h"
#include "game/farming/props_characters.h"

namespace glb {

// The strings are literals and do not follow a rename of a type, so lookups by name keep working
// only while the string stays the same. A new component needs its own add line and the include
// that declares it.
void registerFarmLevelTypes() {
    Registry& r = Registry::global();
    r.add<gameScript>("gameScript");
    r.add<clicksPlay>("clicksPlay");
    r.add<Level2Enable>("Level2Enable");
    r.add<toolCheckPointHome>("toolCheckPointHome");
    r.add<activnow>("activnow");
    r.add<activnowcotton>("activnowcotton");
    r.add<Beforeaftercheck>("Beforeaftercheck");
    r.add<destroyedcheckpoint>("destroyedcheckpoint");
    r.add<lookarrow>("lookarrow");
    r.add<sprayColliderScript>("sprayColliderScript");
    r.add<fasalColliderScript>("fasalColliderScript");
    r.add<hallcolliderscript>("hallcolliderscript");
    r.add<KhetCollisionScript>("KhetCollisionScript");
    r.add<landscapetexture>("landscapetexture");
    r.add<Hall>("Hall");
    r.add<Hallnew>("Hallnew");
    r.add<destroyingscriptt>("destroyingscriptt");
    r.add<handactivee>("handactivee");
    r.add<Particlecollision>("Particlecollision");
    r.add<TractorColliderwithHall>("TractorColliderwithHall");
    r.add<LightWithTractor>("LightWithTractor");
    r.add<CharacterMove>("CharacterMove");
    r.add<CharacterMove1>("CharacterMove1");
    r.add<babyrun>("babyrun");
    r.add<checkinout>("checkinout");
    r.add<leaderchech>("leaderchech");
    r.add<instat>("instat");
    r.add<instantiattt>("instantiattt");
    registerFarmScriptActions();
}

}  // namespace glb
