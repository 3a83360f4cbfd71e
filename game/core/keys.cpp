/*
 * Collects the declared keys in one table: a list in declaration order and an index from name to
 * list position. The key constructors fill it during static initialisation, and keys::all() and
 * keys::find() read it.
 */
#include "game/core/keys.h"

#include <algorithm>
#include <unordered_map>

namespace glb {
namespace {

struct Table {
    std::vector<keys::KeyInfo> list;
    std::unordered_map<std::string, std::size_t> byName;

    void add(keys::KeyInfo info) {
        if (byName.contains(info.name)) return;  // a name declared twice keeps its first kind
        // The size before push_back is the new entry's position; the name is copied here, before
        // the move below.
        byName.emplace(info.name, list.size());
        list.push_back(std::move(info));
    }
};

// Built on first call, so key constructors that run before main find it ready.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

IntKey::IntKey(const char* n, int d, bool alias) : name(n), def(d) {
    if (!alias) table().add({n, KeyKind::Int, d, 0.f, {}});
}

FloatKey::FloatKey(const char* n, float d, bool alias) : name(n), def(d) {
    if (!alias) table().add({n, KeyKind::Float, 0, d, {}});
}

TextKey::TextKey(const char* n, const char* d, bool alias) : name(n), def(d) {
    if (!alias) table().add({n, KeyKind::Text, 0, 0.f, d});
}

IntFamily::IntFamily(const char* p, int f, int l, int d) : prefix(p), first(f), last(l), def(d) {
    // Both ends count: "unlock" with 1 to 19 adds "unlock1" to "unlock19".
    for (int m = first; m <= last; ++m) table().add({name(m), KeyKind::Int, d, 0.f, {}});
}

namespace keys {

const std::vector<KeyInfo>& all() { return table().list; }

const KeyInfo* find(std::string_view name) {
    const Table& t = table();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? nullptr : &t.list[it->second];
}

}  // namespace keys
}  // namespace glb
