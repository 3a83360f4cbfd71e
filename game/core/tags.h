// Every object tag the game compares or looks up, by its exact (case-sensitive)
// name, in one place. The scenes set the tags; the code only reads them.
//
// Two of them differ only in case and are different parts of the same vehicle:
// tags::vehicle ("Player") is the player's vehicle itself, the root that drives
// into triggers; tags::vehicleBumper ("player") is its bumper, the collider the
// farm characters feel.
#pragma once

namespace glb::tags {

// -- the player's vehicle --------------------------------------------------------------
inline constexpr const char* vehicle = "Player";         // the vehicle root
inline constexpr const char* vehicleBumper = "player";   // its bumper
inline constexpr const char* tractor = "Tractor";        // the tractor of the older stand-alone scenes
inline constexpr const char* cutter = "khetkatna";       // the cutting tool in front of the vehicle
inline constexpr const char* lookTarget = "Playertest";  // what the facing component turns to

// -- field work ------------------------------------------------------------------------
inline constexpr const char* ploughPiece = "plough";      // a field piece the plough counter counts
inline constexpr const char* cropPiece = "fasal";         // a crop piece the crop counter counts
inline constexpr const char* soilCube = "CubeCollider";   // a soil cube the cube counter counts
inline constexpr const char* fieldBorder = "khetBorder";  // the edge of the field: soil particles start
inline constexpr const char* trolley = "troly";           // where the pour lands

// -- trigger objects met on the way (the vehicle's route) ------------------------------
inline constexpr const char* tool = "tool";                 // the tool to pick up
inline constexpr const char* checkPoint = "CheckPoint";     // a checkpoint of the route
inline constexpr const char* wayHome = "parkk";             // the field is done: the way home opens
inline constexpr const char* home = "home";                 // the end of the level
inline constexpr const char* routeEnd = "notifier";         // the route is finished
inline constexpr const char* ring = "chechs";               // a ring to drive through
inline constexpr const char* failedParking = "failedparking";  // a parking fault (the water)

// -- what the guide arrow points at, by phase ------------------------------------------
inline constexpr const char* destination = "destination";  // on the way to the tool
inline constexpr const char* target = "target";            // on the way to the field

// -- props the characters turn away from -----------------------------------------------
inline constexpr const char* tree = "tree";
inline constexpr const char* pumpkin = "pumpkin";

}  // namespace glb::tags
