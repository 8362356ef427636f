/*
 * Drives one effect the way a host does, from creation to release. Create makes the object and
 * passes its component face to the constructor, which queries the other faces; Start and Stop then
 * walk the processing states, and the destructor gives all references back.
 */
#include "host/instance.hpp"

#include <gtest/gtest.h>

#include "host/loader.hpp"
#include "host/recorder.hpp"
#include "plugin/entries.hpp"

namespace testhost {

Instance::Instance(void* component) : c(static_cast<vst3::IComponent*>(component)) {
    if (c == nullptr) return;
    a = vst3host::Query<vst3::IAudioProcessor>(c, vst3::kIAudioProcessorIid);
    e = vst3host::Query<vst3::IEditController>(c, vst3::kIEditControllerIid);
    units = vst3host::Query<vst3::IUnitInfo>(c, vst3::kIUnitInfoIid);
}

std::unique_ptr<Instance> Instance::Create(TestClass cls) {
    void* obj = plugin::GoCreateInstance(ClassID(cls));
    EXPECT_NE(obj, nullptr);
    if (obj == nullptr) return nullptr;
    // The creation reference becomes the host's IComponent reference.
    void* component = nullptr;
    // The query adds a reference of its own, so the creation reference is released next and one
    // remains for the Instance.
    EXPECT_EQ(QueryInterface(obj, vst3::kIComponentIid, &component), vst3::kResultOk);
    Release(obj);
    return std::make_unique<Instance>(component);
}

Instance::~Instance() {
    // The component goes last, after the faces queried from it.
    for (void* face : {static_cast<void*>(units), static_cast<void*>(e), static_cast<void*>(a),
                       static_cast<void*>(c)}) {
        if (face != nullptr) Release(face);
    }
}

void Instance::Start(double rate, int32_t maxBlock) {
    // A failed ASSERT leaves only this function, so the test itself runs on unless it checks for
    // fatal failures.
    ASSERT_EQ(c->lpVtbl->initialize(c, nullptr), vst3::kResultOk);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlock, rate};
    ASSERT_EQ(a->lpVtbl->setupProcessing(a, &setup), vst3::kResultOk);
    ASSERT_EQ(c->lpVtbl->setActive(c, 1), vst3::kResultOk);
    ASSERT_EQ(setProcessing(true), vst3::kResultOk);
}

void Instance::Stop() {
    // EXPECT lets setActive(0) run even when setProcessing(0) is refused.
    EXPECT_EQ(setProcessing(false), vst3::kResultOk);
    EXPECT_EQ(c->lpVtbl->setActive(c, 0), vst3::kResultOk);
}

std::vector<uint8_t> Instance::State() const {
    vst3host::MemoryStream s;
    if (getState(s) != vst3::kResultOk) return {};
    return s.bytes;
}

}  // namespace testhost
