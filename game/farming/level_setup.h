// Level set-up of the farm scene: the vehicle and its start point, the level's
// objects and tools, the trigger objects met on the way, the crop shown, and
// the guide markers and arrow that follow the level's phase ("allfollow").
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

namespace farmlevel {
// Phases of a farming level, stored under "allfollow".
inline constexpr int kRoute = 1;
inline constexpr int kToTool = 10;
inline constexpr int kToField = 100;
inline constexpr int kRouteDone = 200;
inline constexpr int kToHome = 300;
// Pieces of a field worked by the plough-type tools.
inline constexpr float kFieldPieces = 220.f;

// Route levels against tool levels, as the level table (level_table.h) has them.
bool isRouteLevel(int level);
bool isToolLevel(int level);
// The tool carried in tool level `level`, an index into the eight tools; -1 for other levels.
int toolOf(int level);
// The tool of parking level `level`: the table's, tool 1 for a level the table does not list.
int parkingToolOf(int level);
// Whether `level` is played with the harvester: the table's vehicle, repeated every block of levels.
bool isHarvesterLevel(int level);
// A progress percentage as the counters write it: rounded half to even, no decimals.
std::string percentText(double percent);
}  // namespace farmlevel

// Level2Enable: chooses the vehicle (tractor or harvester) of the level and puts it at its start point.
class VehiclePlacer : public Behaviour {
public:
    Ref<SceneObject> levelStarts;
    Ref<SceneObject> parkingStarts;
    std::vector<Ref<SceneObject>> vehicles;  // [0] tractor, [1] harvester
    Ref<SceneObject> harvesterLevelObjects;

    static void describe(Schema<VehiclePlacer>& s);
    void onStart() override;
    void placeForLevel();

private:
    void parkingPlacement();
    void place(SceneObject& start, bool both);
    SceneObject* vehicle(int i) const;
};

// toolCheckPointHome: on the player's vehicle: activates the level's objects and tools, reacts to the tagged objects it meets, shows the field-work progress and completes the level at home.
class ToolRoute : public Behaviour {
public:
    Ref<SceneObject> topShade;
    std::vector<Ref<SceneObject>> tools;
    std::vector<Ref<SceneObject>> farmingLevels;
    std::vector<Ref<SceneObject>> parkingLevels;
    Ref<Slider> fieldProgressBar;
    Ref<Text> progressText;
    bool completionReported = false;
    bool homeArmed = true;
    Ref<SceneObject> introPanel;
    bool fieldDoneHandled = false;
    Ref<SceneObject> guideArrow;
    Ref<SceneObject> fuelGauge;

    static void describe(Schema<ToolRoute>& s);
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void reportLevelDone();

private:
    // Entry `i` of a list of objects, or null (logged) when the list is too short.
    SceneObject* entry(const std::vector<Ref<SceneObject>>& list, int i, const char* field) const;
    // Child `c` of farming level `level`'s entry (1 the field, 2 the way home).
    void showLevelChild(int level, int c);
    void showFillBar(bool on);
    void checkPoint();
};

// activnow: shows the cotton in parking mode.
class CottonSwitch : public Behaviour {
public:
    Ref<SceneObject> cotton;
    static void describe(Schema<CottonSwitch>& s);
    void onStart() override;
};

// activnowcotton: shows the cotton in parking mode and the wheat otherwise.
class CropSwitch : public Behaviour {
public:
    Ref<SceneObject> cotton;
    Ref<SceneObject> wheat;
    static void describe(Schema<CropSwitch>& s);
    void onStart() override;
};

// Beforeaftercheck: shows the guide markers of the level's phase.
class PhaseMarkers : public Behaviour {
public:
    Ref<SceneObject> toFieldMarkers;
    Ref<SceneObject> toHomeMarkers;
    Ref<SceneObject> toToolMarkers;
    static void describe(Schema<PhaseMarkers>& s);
    void onStart() override;
    void onFrame() override;
};

// destroyedcheckpoint: removes a route marker once the vehicle passed it.
class RouteMarkerRemover : public Behaviour {
public:
    static void describe(Schema<RouteMarkerRemover>&) {}
    void onFrame() override;
};

// lookarrow: turns the guide arrow towards what the level's phase points at.
class GuideArrow : public Behaviour {
public:
    Ref<SceneObject> currentTarget;
    static void describe(Schema<GuideArrow>& s);
    void onStart() override;
    void onFrame() override;

private:
    static const char* tagFor(int phase);
};

}  // namespace glb
