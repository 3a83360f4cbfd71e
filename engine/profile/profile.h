// The stored profile: the game's persistent key-value settings, addressed by
// case-sensitive string keys. Each key holds one kind of value (32-bit int,
// 32-bit float or text).
//
// Reads and writes touch only an in-memory map, so behaviours may poll keys
// every frame. commit() writes every key changed since the last commit to
// SQLite in one transaction; the engine calls it at the end of every frame,
// at app pause, at scene switch and at quit. Killing the process at any
// moment loses nothing committed and never corrupts the file.
//
// Opening never fails: a damaged file is moved aside and the profile starts
// from the rolling backup (or fresh); a file that is locked by another
// program, cannot be read, or is not a profile at all is left untouched and
// the profile lives in memory only, as it does for a folder that cannot be
// written. Each is logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glb {

namespace profile_detail {
class Store;
}

class Profile {
public:
    enum class Kind { Int, Float, String };

    // Called on every write that changes a value; valueText is the value as it
    // prints ("1", "0.5", the text itself).
    using WriteObserver =
        std::function<void(std::string_view key, Kind kind, std::string_view valueText)>;

    // Opens or creates the profile at path (":memory:" for one kept in memory).
    static std::unique_ptr<Profile> open(const std::string& path);

    // Commits what is still pending.
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Reading an absent key, or a key stored with another kind, yields def.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    // Whether the key was ever written (with any kind).
    bool hasKey(std::string_view key) const;

    // Writing another kind than stored replaces the key's kind. Writing the
    // value the key already holds (same kind, same value; floats compare by
    // bits) does nothing.
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);

    // Writes every key changed since the last commit in one transaction.
    // Returns false when the write failed: the failure is logged, the values
    // stay in memory and stay pending, and the next commit tries again.
    bool commit();

    // Folds the write-ahead log into the database file. A pause of a few
    // milliseconds: call it where it does not show (scene switch, app pause).
    void checkpoint();

    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // Keys changed since the last successful commit.
    std::size_t pendingCount() const { return dirty_.size(); }
    // False when nothing is kept on disk (":memory:" or an unusable file).
    bool persistent() const;
    // True when progress made in this run is not on disk: a file was asked for
    // but the profile runs in memory, or the last commit failed.
    bool progressLost() const;
    const std::string& path() const { return path_; }

    // The profile the game uses. When none is set, an in-memory profile
    // (logged once) so the game still plays.
    static Profile& current();
    // The caller keeps ownership; nullptr clears it. A profile that is
    // destroyed while current clears it too.
    static void setCurrent(Profile* profile);

private:
    struct Entry {
        Kind kind = Kind::Int;
        bool dirty = false;
        std::int32_t i = 0;
        float f = 0.f;
        std::string s;
    };

    // Lets the map be searched with a string_view without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    Profile(std::string path, std::unique_ptr<profile_detail::Store> store);

    // Finds or adds the key's entry and sets its kind; returns it for the
    // caller to assign, or nullptr when the value is unchanged.
    template <class Same>
    Node* beginWrite(std::string_view key, Kind kind, Same same);
    void endWrite(Node& node);

    std::string path_;
    Map map_;
    std::vector<Node*> dirty_;  // Nodes of an unordered_map keep their address.
    WriteObserver observer_;
    std::unique_ptr<profile_detail::Store> store_;
    unsigned failedCommits_ = 0;
    std::string lastError_;  // of the failing run of commits, to log a new reason at once
};

}  // namespace glb
