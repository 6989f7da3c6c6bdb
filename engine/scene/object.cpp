#include "engine/scene/object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

// Never destroyed: handles may be checked from static destructors.
SlotTable& Table() {
    static SlotTable* table = new SlotTable();
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    mId = ObjectId{index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& slot = t.slots[mId.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 is the empty id's
    t.freeList.push_back(mId.index);
    --t.live;
}

Object* ResolveObject(ObjectId id) {
    if (id.index == 0) return nullptr;
    SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t LiveObjectCount() { return Table().live; }

}  // namespace Engine
