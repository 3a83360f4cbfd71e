// The profile's in-memory map and its bookkeeping: kinds, defaults, which
// keys changed since the last commit, and the write observer.
#include "engine/profile/profile.h"

#include <bit>
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/profile/store.h"

namespace glb {
namespace {

// Holds typed values by key in memory and saves the changed ones in batches. Opening loads every
// stored row into the map, and reads are answered from there alone. Each setter runs beginWrite,
// stores its value and ends with endWrite, which queues the entry and tells the observer; commit
// sends the queue to the store and empties it only once the write succeeded. The queue holds
// pointers to map nodes, so nodes must neither move nor be erased while queued. The pointer below
// does not own the profile it names.
Profile* g_current = nullptr;

// Shortest text that reads back as the same value ("1", "0.5", "-3").
template <class T>
std::string_view printValue(T v, char (&buf)[32]) {
    // The returned view points into the caller's buffer and is valid only as long as that buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return {};
    return {buf, static_cast<std::size_t>(end - buf)};
}

}  // namespace

Profile::Profile(std::string path, std::unique_ptr<profile_detail::Store> store)
    : path_(std::move(path)), store_(std::move(store)) {}

// Rows go straight into the map instead of through the setters, so loading queues nothing for
// commit. If a key comes twice, the later row wins.
std::unique_ptr<Profile> Profile::open(const std::string& path) {
    std::vector<profile_detail::Row> rows;
    auto store = profile_detail::Store::open(path, rows);
    std::unique_ptr<Profile> profile(new Profile(path, std::move(store)));
    profile->map_.reserve(rows.size() + 64);
    for (auto& row : rows) {
        Entry e;
        e.kind = row.kind;
        switch (row.kind) {
            case Kind::Int: e.i = static_cast<std::int32_t>(row.ivalue); break;
            case Kind::Float: e.f = row.fvalue; break;
            case Kind::String: e.s = std::move(row.svalue); break;
        }
        profile->map_.insert_or_assign(std::move(row.key), std::move(e));
    }
    return profile;
}

// Steps down as the current profile first, so current() cannot hand out a dead one, then makes a
// last attempt to save what is still queued.
Profile::~Profile() {
    if (g_current == this) g_current = nullptr;
    commit();
}

bool Profile::persistent() const { return store_ && store_->persistent(); }

// True when a real path was asked for but the store does not persist, or while commits are
// failing; the next successful write clears the second case. An empty path or ":memory:" counts as
// memory by choice.
bool Profile::progressLost() const {
    const bool wanted = !path_.empty() && path_ != ":memory:";
    return (wanted && !persistent()) || failedCommits_ > 0;
}

// Kinds are not converted: a key stored as the float 3.0 gives the default here, although hasKey
// reports it.
int Profile::getInt(std::string_view key, int def) const {
    auto it = map_.find(key);
    return it != map_.end() && it->second.kind == Kind::Int ? it->second.i : def;
}

float Profile::getFloat(std::string_view key, float def) const {
    auto it = map_.find(key);
    return it != map_.end() && it->second.kind == Kind::Float ? it->second.f : def;
}

std::string Profile::getString(std::string_view key, std::string_view def) const {
    auto it = map_.find(key);
    if (it != map_.end() && it->second.kind == Kind::String) return it->second.s;
    return std::string(def);
}

bool Profile::hasKey(std::string_view key) const { return map_.find(key) != map_.end(); }

// Finds or creates the entry for a write, or returns null when kind and value already match, so
// that nothing is queued or observed. A missing key skips that comparison: setting a new key to 0
// is still a write. After a non-null result the caller must store the value and call endWrite.
template <class Same>
Profile::Node* Profile::beginWrite(std::string_view key, Kind kind, Same same) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        it = map_.emplace(std::string(key), Entry{}).first;
    } else if (it->second.kind == kind && same(it->second)) {
        return nullptr;
    }
    Entry& e = it->second;
    // A change of kind wipes the old value, so nothing of the former kind stays behind in the
    // entry.
    if (e.kind != kind) {
        e.kind = kind;
        e.i = 0;
        e.f = 0.f;
        e.s.clear();
    }
    return &*it;
}

void Profile::endWrite(Node& node) {
    Entry& e = node.second;
    // The flag keeps an entry in the queue once. Three writes between two commits make one row
    // with the last value, while the observer hears of all three.
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(&node);
    }
    if (!observer_) return;
    char buf[32];
    switch (e.kind) {
        case Kind::Int: observer_(node.first, e.kind, printValue(e.i, buf)); break;
        case Kind::Float: observer_(node.first, e.kind, printValue(e.f, buf)); break;
        case Kind::String: observer_(node.first, e.kind, e.s); break;
    }
}

void Profile::setInt(std::string_view key, int v) {
    Node* n = beginWrite(key, Kind::Int, [v](const Entry& e) { return e.i == v; });
    if (!n) return;
    n->second.i = v;
    endWrite(*n);
}

void Profile::setFloat(std::string_view key, float v) {
    // By bits: -0.0 differs from 0.0, and a NaN equals itself.
    const auto bits = std::bit_cast<std::uint32_t>(v);
    Node* n = beginWrite(key, Kind::Float, [bits](const Entry& e) {
        return std::bit_cast<std::uint32_t>(e.f) == bits;
    });
    if (!n) return;
    n->second.f = v;
    endWrite(*n);
}

void Profile::setString(std::string_view key, std::string_view v) {
    Node* n = beginWrite(key, Kind::String, [v](const Entry& e) { return e.s == v; });
    if (!n) return;
    n->second.s.assign(v);
    endWrite(*n);
}

bool Profile::commit() {
    if (dirty_.empty()) return true;
    if (!store_) {
        // Nothing to write to: the values live in memory only.
        for (Node* n : dirty_) n->second.dirty = false;
        dirty_.clear();
        return true;
    }

    // The rows borrow their keys and strings from the map nodes, so the map must stay untouched
    // until the write returns.
    std::vector<profile_detail::RowView> rows;
    rows.reserve(dirty_.size());
    for (const Node* n : dirty_) {
        const Entry& e = n->second;
        profile_detail::RowView r;
        r.key = n->first;
        r.kind = e.kind;
        switch (e.kind) {
            case Kind::Int: r.ivalue = e.i; break;
            case Kind::Float:
                // The float's exact bits travel in the integer field beside the value itself; 1.0
                // gives 1065353216.
                r.ivalue = std::bit_cast<std::uint32_t>(e.f);
                r.fvalue = e.f;
                break;
            case Kind::String: r.svalue = e.s; break;
        }
        rows.push_back(r);
    }

    std::string error;
    // On failure the queue and the flags stay as they are, so the next commit sends the same keys
    // again, with their newest values and any keys added since.
    if (!store_->write(rows, error)) {
        // The first failure of a run of them is logged at once with its
        // reason, so is a new reason; then a reminder every 600th (ten seconds
        // of frames), so a full disk does not flood the log.
        if (failedCommits_ == 0 || error != lastError_) {
            logError("profile: could not save " + std::to_string(rows.size()) +
                     " changed keys to '" + path_ + "': " + error +
                     "; they stay in memory and saving is retried");
        } else if (failedCommits_ % 600 == 0) {
            logError("profile: still cannot save to '" + path_ + "' (" + error + "), " +
                     std::to_string(failedCommits_) + " attempts; " + std::to_string(rows.size()) +
                     " changed keys are only in memory");
        }
        lastError_ = error;
        ++failedCommits_;
        return false;
    }
    if (failedCommits_ > 0) {
        logInfo("profile: saved to '" + path_ + "' again after " +
                std::to_string(failedCommits_) + " failed attempts");
        // Back to 0, so the first failure of a later run is logged at once and progressLost no
        // longer counts this one.
        failedCommits_ = 0;
        lastError_.clear();
    }
    for (Node* n : dirty_) n->second.dirty = false;
    dirty_.clear();
    return true;
}

// Does not commit: changes still queued stay in memory, so call commit first if they should be
// included.
void Profile::checkpoint() {
    if (store_) store_->checkpoint();
}

// Without a current profile, one shared in-memory fallback is made on first use and kept until the
// program ends. Values written to it are not carried over to a profile set later.
Profile& Profile::current() {
    if (g_current) return *g_current;
    static std::unique_ptr<Profile> fallback;
    if (!fallback) {
        logWarning("profile: no profile set; using one in memory, nothing will be saved");
        fallback = open(":memory:");
    }
    return *fallback;
}

// Takes no ownership; the profile must outlive its use here or clear itself through its
// destructor. Null sends current() back to the fallback.
void Profile::setCurrent(Profile* profile) { g_current = profile; }

}  // namespace glb
