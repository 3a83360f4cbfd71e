// The farm's level table: which farming levels are routes and which are tool
// levels, the tool and the vehicle of each, and the tool hitched in each
// parking level. The table is content (levels/farm.json in the content
// folder); the farm generator lays the scene out from the same file.
//
//   { "block": 14, "blocks": 10,
//     "farming": [ { "level": 1, "kind": "route", "vehicle": "tractor", ... }, ... ],
//     "parking": [ { "level": 1, "tool": 0, ... }, ... ] }
//
// "kind" is "route" or "tool"; a tool level names its "tool" (0..7, the
// vehicle's tool list). The vehicle of level n (1 .. block x blocks) is that
// of row ((n - 1) mod block) + 1; kinds and tools hold for the listed level
// numbers only. Keys the game does not read (the layout) are left to the
// generator. A missing or broken file is logged once and reads as an empty
// table (no route levels, no tools, the tractor everywhere).
#pragma once

#include <string>
#include <vector>

namespace glb::farmlevel {

struct LevelRow {
    int level = 0;
    bool route = false;
    int tool = -1;           // -1: none
    bool harvester = false;
};

struct LevelTable {
    int block = 14;
    int blocks = 10;
    std::vector<LevelRow> farming;
    std::vector<int> parkingTools;  // entry k-1: the tool of parking level k

    const LevelRow* farmingRow(int level) const;
    // Reads a table; false (with `error` set) when the file is missing or malformed.
    static bool read(const std::string& path, LevelTable& out, std::string& error);
};

// The table of the run's content folder (engine/core/content_folder.h), read
// once per folder.
const LevelTable& levelTable();
// Tests: use this table instead of the content's until cleared.
void overrideLevelTable(const LevelTable* table);

}  // namespace glb::farmlevel
