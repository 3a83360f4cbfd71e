// The farm scene benches' way onto a field: the level's vehicle hitched to
// its tool, the field opened at its entry, then set down 16 m in from the
// entry on the field's road side with the accelerator held, as a player at
// work would be.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/farming/vehicle_control.h"

namespace glb::bench {

// The vehicle now driving on farm level `level`'s field; nullptr when the
// level has no vehicle, tool or field entry.
inline SceneObject* driveOntoField(Engine& engine, int level) {
    Scene& s = engine.activeScene();
    const std::string path = "/Levels/Farming/Level0" + std::to_string(level);
    SceneObject* vehicle = s.find(level == 9 ? "/Harvester" : "/Tractor");
    SceneObject* tool = s.find(path + "/Start/Tool");
    SceneObject* entry = s.find(path + "/Field/Entry");
    if (!vehicle || !tool || !entry) return nullptr;
    vehicle->transform().setPosition(tool->transform().position());
    engine.runFrames(5);
    const Vec3 in = entry->transform().position();
    vehicle->transform().setPosition(in);
    engine.runFrames(5);
    vehicle->transform().setPosition({in.x + (in.x > 0 ? 16.f : -16.f), 1.f, in.z - 4.f});
    engine.runFrames(30);
    if (auto* drive = vehicle->getComponent<FarmVehicle>()) drive->pressAccelerator();
    return vehicle;
}

}  // namespace glb::bench
