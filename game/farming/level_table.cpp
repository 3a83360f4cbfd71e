/*
 * Loads the farm level table from JSON and hands out a copy cached for the current content folder.
 * The reader checks rows while filling a local table and publishes it only when everything has
 * passed. levelTable() calls it on first use or after the folder changes, logging a failure and
 * keeping an empty table. An override bypasses both cache and lock.
 */
#include "game/farming/level_table.h"

#include <fstream>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/content_folder.h"
#include "engine/core/log.h"

namespace glb::farmlevel {

namespace {
constexpr int kTools = 8;

const LevelTable* g_override = nullptr;
}  // namespace

// The first match wins, so a second row for the same level is ignored. The pointer leads into
// `farming` and holds only while that vector is unchanged.
const LevelRow* LevelTable::farmingRow(int level) const {
    for (const LevelRow& r : farming)
        if (r.level == level) return &r;
    return nullptr;
}

bool LevelTable::read(const std::string& path, LevelTable& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // With exceptions switched off, bad syntax yields a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    LevelTable t;
    t.block = j.value("block", 14);
    t.blocks = j.value("blocks", 10);
    if (t.block < 1 || t.blocks < 1) {
        error = path + ": \"block\" and \"blocks\" must be at least 1";
        return false;
    }
    // Returns the tool, -1 for a row that names none, or -2 after filling `error`. The farming
    // loop tests for -2 first so that this message is not replaced by the "names no tool" one.
    auto tool = [&](const nlohmann::json& row, const char* what, int level) {
        const int k = row.value("tool", -1);
        if (k < -1 || k >= kTools) {
            error = path + ": " + what + " level " + std::to_string(level) + " names tool " + std::to_string(k) +
                    " (0.." + std::to_string(kTools - 1) + ")";
            return -2;
        }
        return k;
    };
    for (const auto& row : j.value("farming", nlohmann::json::array())) {
        if (!row.is_object() || !row.contains("level") || !row["level"].is_number_integer()) {
            error = path + ": a farming row without a \"level\" number";
            return false;
        }
        LevelRow r;
        r.level = row["level"].get<int>();
        const std::string kind = row.value("kind", "");
        if (kind != "route" && kind != "tool") {
            error = path + ": farming level " + std::to_string(r.level) + " has kind \"" + kind +
                    "\" (route or tool)";
            return false;
        }
        r.route = kind == "route";
        r.tool = r.route ? -1 : tool(row, "farming", r.level);
        if (r.tool == -2) return false;
        if (!r.route && r.tool < 0) {
            error = path + ": tool level " + std::to_string(r.level) + " names no tool";
            return false;
        }
        r.harvester = row.value("vehicle", "tractor") == "harvester";
        t.farming.push_back(r);
    }
    for (const auto& row : j.value("parking", nlohmann::json::array())) {
        const int level = row.is_object() ? row.value("level", 0) : 0;
        // Demanding size + 1 ensures that position k - 1 holds level k. A row that is not an
        // object counts as level 0 and so fails.
        if (level != static_cast<int>(t.parkingTools.size()) + 1) {
            error = path + ": parking rows must run 1, 2, 3, ... (found " + std::to_string(level) + ")";
            return false;
        }
        const int k = tool(row, "parking", level);
        if (k == -2) return false;
        t.parkingTools.push_back(k);
    }
    out = std::move(t);
    return true;
}

const LevelTable& levelTable() {
    if (g_override) return *g_override;
    static std::mutex mutex;
    static std::string folder;
    static std::unique_ptr<LevelTable> table;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string dir = contentFolder();
    // The folder is remembered before reading, so a failed read stays cached as an empty table and
    // is logged once, not on each call. Replacing the table frees the old one, which ends any
    // reference obtained before the folder change.
    if (!table || dir != folder) {
        folder = dir;
        table = std::make_unique<LevelTable>();
        std::string error;
        if (!LevelTable::read(dir + "/levels/farm.json", *table, error)) logError("level table: " + error);
    }
    return *table;
}

// Stores the pointer without copying, so the table must outlive its use; null ends the override.
void overrideLevelTable(const LevelTable* table) { g_override = table; }

}  // namespace glb::farmlevel
