// The LV2 build's run allocates nothing and takes no lock once activated:
// both classes, one frame per run (lv2apply's way) and host blocks split at
// 8 control changes per parameter, each of which redesigns the filters.
// Every allocation and every pthread lock entry of this binary is counted,
// the loaded plug-in's included.
#include <gtest/gtest.h>

#include <vector>

#include "alloc/counting_allocator.hpp"
#include "lv2/renders.hpp"
#include "process_lock_counter.hpp"
#include "tools/host/lv2/host.hpp"

namespace {

TEST(LV2Run, AllocatesNothingAndTakesNoLock) {
    lv2host::World world;
    for (const lv2test::ClassNames* cls : {&lv2test::kPublished, &lv2test::kRetained}) {
        SCOPED_TRACE(cls->URI);
        auto inst = lv2host::Instance::Create(world, cls->URI, 48000);
        ASSERT_TRUE(inst.err.ok()) << inst.err.message();
        lv2host::Instance& host = *inst.value;
        const uint32_t count = host.PortIndex("number_of_coeffs").value;
        const uint32_t transition = host.PortIndex("transition").value;
        std::vector<lv2host::Change> changes;
        for (int i = 0; i < 8; ++i) {
            changes.push_back({i * 64 + 3, count, static_cast<float>(1 + (i * 5) % 32)});
            changes.push_back({i * 60 + 1, transition, static_cast<float>((i % 4) / 3.0)});
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
        std::vector<float> l(512, 0.5f), r(512, -0.25f), ol(512), orr(512);
        const float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        host.Activate();
        host.Process(in, out, 512, changes);

        long allocations = 0, locks = 0;
        for (int call = 0; call < 20; ++call) {
            testalloc::AllocationCount a;
            testhost::LockCount k;
            host.Process(in, out, 512, changes);
            for (uint32_t i = 0; i < 64; ++i) {
                const float* in1[2] = {l.data() + i, r.data() + i};
                float* out1[2] = {ol.data() + i, orr.data() + i};
                host.Process(in1, out1, 1);
            }
            allocations += a.count();
            locks += k.total();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(locks, 0);
        host.Deactivate();
    }
}

}  // namespace
