// The LV2 plug-in's state restore under arbitrary bytes, through its
// descriptor and state interface as a host calls them. The first input byte
// picks the class and the property's type; the rest is the stored section. A
// restore either succeeds, and a save then stores exactly those bytes, or
// fails and leaves the saved state as it was.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/host/lv2/urid.hpp"

namespace {

constexpr const char* kKey = "https://www.ostrel.com/plugins/morvane#section";

struct Property {
    std::vector<uint8_t> value;
    uint32_t type = 0;
    bool stored = false;
};

struct Instance {
    explicit Instance(uint32_t cls) : d(lv2_descriptor(cls)) {
        if (d == nullptr) std::abort();
        features[0] = {LV2_URID__map, urids.map()};
        handle = d->instantiate(d, 48000, "", list);
        state = static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));
        if (handle == nullptr || state == nullptr) std::abort();
        d->activate(handle);
    }
    Property save() {
        Property p;
        auto store = [](LV2_State_Handle h, uint32_t key, const void* value, size_t size,
                        uint32_t type, uint32_t) -> LV2_State_Status {
            auto* self = static_cast<Instance*>(h);
            if (key != self->urids.Map(kKey)) std::abort();
            const auto* b = static_cast<const uint8_t*>(value);
            self->saved = {{b, b + size}, type, true};
            return LV2_STATE_SUCCESS;
        };
        if (state->save(handle, store, this, LV2_STATE_IS_POD, nullptr) != LV2_STATE_SUCCESS) {
            std::abort();
        }
        p = saved;
        if (!p.stored) std::abort();
        return p;
    }
    LV2_State_Status restore(const Property& p) {
        offered = &p;
        auto retrieve = [](LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                           uint32_t* flags) -> const void* {
            auto* self = static_cast<Instance*>(h);
            if (key != self->urids.Map(kKey)) return nullptr;
            *size = self->offered->value.size();
            *type = self->offered->type;
            *flags = LV2_STATE_IS_POD;
            return self->offered->value.data();
        };
        return state->restore(handle, retrieve, this, 0, nullptr);
    }

    const LV2_Descriptor* d;
    lv2host::URIDMap urids;
    LV2_Feature features[1];
    const LV2_Feature* list[2] = {&features[0], nullptr};
    LV2_Handle handle = nullptr;
    const LV2_State_Interface* state = nullptr;
    Property saved;
    const Property* offered = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static Instance block(0), retained(1);
    Instance& inst = (data[0] & 1) == 0 ? block : retained;
    Property p;
    p.value.assign(data + 1, data + size);
    p.type = inst.urids.Map((data[0] & 2) == 0 ? LV2_ATOM__Chunk : LV2_ATOM__String);
    const Property before = inst.save();
    const LV2_State_Status st = inst.restore(p);
    // Runs between restores, as a host's process thread would.
    float in[2][16] = {}, out[2][16];
    for (uint32_t c = 0; c < 2; ++c) {
        inst.d->connect_port(inst.handle, c, in[c]);
        inst.d->connect_port(inst.handle, 2 + c, out[c]);
    }
    inst.d->run(inst.handle, 16);
    const Property after = inst.save();
    if (st == LV2_STATE_SUCCESS) {
        if (after.value != p.value) std::abort();
    } else if (after.value != before.value) {
        std::abort();
    }
    return 0;
}
