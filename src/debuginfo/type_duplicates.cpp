// The duplicate tests of the stab readers (commons met again, locals listed twice, enumerations
// defined again in another module), answered through hash indexes that give the same first match
// as a scan of the tables. Debug thread, while a loader runs.
#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "debuginfo/tables.h"
#include "debuginfo/type_index.h"
#include "debuginfo/type_strings.h"

namespace sextant {

namespace {

// Bumped whenever every index must be rebuilt.
uint64_t generation = 1;

// What an index was built against: it is rebuilt when a new loading began or entries were changed.
struct Token {
    uint64_t generation = 0;
    int32_t vrbgblprev = -1;
    int32_t linenbprev = -1;
    bool operator==(const Token& o) const {
        return generation == o.generation && vrbgblprev == o.vrbgblprev && linenbprev == o.linenbprev;
    }
};

Token now() { return Token{generation, VRBGBLPREV, LINENBPREV}; }

// The VRB entries first..last that have a key, indexed by key, extended as entries are appended.
// Entries are only ever taken back right after being made, before they are indexed; an index that
// covers entries no longer in use is rebuilt.
template <typename Key>
class VrbIndex {
public:
    using KeyOf = bool (*)(const TVRB&, Key&);
    explicit VrbIndex(KeyOf key_of) : key_of_(key_of) {}

    // The first entry in first..last with this key, or 0.
    int32_t find(const Key& key, int32_t first, int32_t last) {
        if (last < first) return 0;
        if (!(token_ == now()) || first != first_ || upto_ > last + 1) rebuild(first);
        extend(last);
        int32_t i = lookup(key, first, last);
        if (i < 0) {  // an entry changed under the index: start again once
            rebuild(first);
            extend(last);
            i = lookup(key, first, last);
        }
        return i > 0 ? i : 0;
    }
    void clear() {
        map_.clear();
        first_ = -1;
        upto_ = 0;
    }

private:
    void rebuild(int32_t first) {
        clear();
        first_ = first;
        upto_ = first;
        token_ = now();
    }
    void extend(int32_t last) {
        Key k{};
        for (; upto_ <= last; ++upto_) {
            // The first entry of a key stays; a repeated key allocates nothing.
            if (key_of_(VRB[upto_], k)) map_.try_emplace(k, upto_);
        }
    }
    // 0 = none, -1 = the index is stale.
    int32_t lookup(const Key& key, int32_t first, int32_t last) const {
        const auto it = map_.find(key);
        if (it == map_.end()) return 0;
        Key k{};
        const int32_t i = it->second;
        if (i < first || i > last || !key_of_(VRB[i], k) || !(k == key)) return -1;
        return i;
    }

    KeyOf key_of_;
    std::unordered_map<Key, int32_t> map_;
    int32_t first_ = -1;
    int32_t upto_ = 0;
    Token token_;
};

bool any_address(const TVRB& v, uint32_t& k) {
    k = uint32_t(v.ADR);
    return true;
}

bool static_address(const TVRB& v, uint32_t& k) {
    k = uint32_t(v.ADR);
    return v.MEM == MEM_STATIC;
}

bool name_and_address(const TVRB& v, std::string& k) {
    k.assign(v.NM);
    k.push_back('\0');
    char bytes[sizeof v.ADR];
    std::memcpy(bytes, &v.ADR, sizeof bytes);
    k.append(bytes, sizeof bytes);
    return true;
}

VrbIndex<uint32_t> globals_by_address(any_address);
VrbIndex<uint32_t> statics_by_address(static_address);
VrbIndex<std::string> locals_by_name(name_and_address);

// Enumerations by ENUM_KEY, each key with its types in increasing index order.
std::unordered_map<std::string, std::set<int32_t>> enums;

// The first entry in first..last with the name and address of `v`, or 0.
int32_t first_local_like(const TVRB& v, int32_t first, int32_t last) {
    // Most procedures have a few locals: comparing them costs less than keeping an index.
    constexpr int32_t SHORT_RANGE = 32;
    if (last - first >= SHORT_RANGE) {
        std::string key;
        name_and_address(v, key);
        return locals_by_name.find(key, first, last);
    }
    for (int32_t i = first; i <= last; ++i)
        if (VRB[i].ADR == v.ADR && VRB[i].NM == v.NM) return i;
    return 0;
}

}  // namespace

int32_t COMMON_EXIST(uint32_t AD) { return globals_by_address.find(AD, 1, VRBGBL) != 0 ? -1 : 0; }

int32_t LOCAL_EXIST() {
    if (VRBLOC < VLOCFIRST || PROCNB < 0 || PROCNB > PROCMAX) return 0;
    const int32_t first = std::max<int32_t>(int32_t(PROC[PROCNB].VR), VLOCFIRST);
    int32_t last = VRBLOC - 1;
    if (PROCNB + 1 <= PROCMAX) last = std::min<int32_t>(last, int32_t(PROC[PROCNB + 1].VR) - 2);
    if (first_local_like(VRB[VRBLOC], first, last) == 0) return 0;
    --VRBLOC;
    if (PROCNB + 1 <= PROCMAX) PROC[PROCNB + 1].VR -= 1;
    return -1;
}

bool STATIC_REPEATED() {
    if (VRBLOC <= VLOCFIRST) return false;
    return statics_by_address.find(uint32_t(VRB[VRBLOC].ADR), VLOCFIRST, VRBLOC - 1) != 0;
}

void ENUM_INDEX_ADD(int32_t a) { enums[ENUM_KEY(a)].insert(a); }

int32_t ENUM_INDEX_FIND(int32_t a) {
    const std::string key = ENUM_KEY(a);
    const auto it = enums.find(key);
    if (it == enums.end()) return 0;
    for (const int32_t i : it->second) {
        if (i > UDTMAX - 1) break;
        // An entry may have been stored over since it was indexed: check it as the scan would.
        if (i != a && UDT[i].EN != 0 && ENUM_KEY(i) == key) return i;
    }
    return 0;
}

void TYPE_INDEXES_INVALIDATE() { ++generation; }

void TYPE_INDEXES_CLEAR() {
    ++generation;
    globals_by_address.clear();
    statics_by_address.clear();
    locals_by_name.clear();
    enums.clear();
}

}  // namespace sextant
