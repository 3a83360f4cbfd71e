// Internal to the profile: the SQLite file behind it. Opens and checks the
// file, recovers from damage, keeps the rolling backup, writes batches of rows
// in one transaction and keeps the write-ahead log short from a worker thread.
// The game never includes this; it talks to glb::Profile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/profile/profile.h"

namespace glb::profile_detail {

// One stored key as it travels between the map and the file. Floats travel
// as their bit pattern so they come back exactly.
struct Row {
    std::string key;
    Profile::Kind kind = Profile::Kind::Int;
    std::int64_t ivalue = 0;  // the int, or the float's bits
    float fvalue = 0.f;
    std::string svalue;
};

// A row to write; views into the profile's map, valid for one write() call.
struct RowView {
    std::string_view key;
    Profile::Kind kind = Profile::Kind::Int;
    std::int64_t ivalue = 0;
    float fvalue = 0.f;
    std::string_view svalue;
};

class Store {
public:
    // Opens the store at path and fills rows with what it holds. Never fails:
    // every problem is logged and ends in a usable store (in memory at worst).
    static std::unique_ptr<Store> open(const std::string& path, std::vector<Row>& rows);

    virtual ~Store() = default;

    // Writes rows in one transaction; on failure nothing of it lands, error
    // says why, and the store is ready for another try.
    virtual bool write(std::span<const RowView> rows, std::string& error) = 0;
    virtual void checkpoint() = 0;
    virtual bool persistent() const = 0;
};

}  // namespace glb::profile_detail
