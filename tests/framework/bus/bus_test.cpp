#include "framework/bus/bus.hpp"

#include <gtest/gtest.h>

#include "alloc/counting_allocator.hpp"

namespace framework::bus {
namespace {

Configuration stereo() {
    return NewBuilder().WithAudioInput("Input", 2).WithAudioOutput("Output", 2).MustBuild();
}

TEST(Bus, ValidationMessages) {
    struct Case {
        const char* what;
        Builder b;
        const char* want;
        const common::Error& base;
    } cases[] = {
        {"inputs only", NewBuilder().WithAudioInput("Input", 2),
         "configuration must have at least one main output bus (audio or event)",
         ErrNoMainOutputBus},
        {"aux output is not main", NewBuilder().WithAuxAudioOutput("Side", 2),
         "configuration must have at least one main output bus (audio or event)",
         ErrNoMainOutputBus},
        {"zero channels", NewBuilder().WithAudioInput("Input", 0).WithAudioOutput("Output", 2),
         "invalid channel count 0 for bus \"Input\"", ErrInvalidChannelCount},
        {"negative channels", NewBuilder().WithAudioOutput("Out", -1),
         "invalid channel count -1 for bus \"Out\"", ErrInvalidChannelCount},
        {"too many channels", NewBuilder().WithAudioOutput("Output", 33),
         "channel count exceeds maximum: 33 exceeds 32 for bus \"Output\"", ErrChannelCountTooHigh},
        {"unnamed buses", NewBuilder().WithAudioInput("", 2).WithEventOutput("", 16),
         "builder errors: audio input bus 0: bus name must not be empty\n"
         "event output bus 0: bus name must not be empty",
         ErrMissingBusName},
    };
    for (Case& c : cases) {
        const auto r = c.b.Build();
        EXPECT_EQ(r.err.message(), c.want) << c.what;
        EXPECT_TRUE(r.err.Is(c.base)) << c.what;
        EXPECT_THROW(c.b.MustBuild(), common::Panic) << c.what;
    }
}

TEST(Bus, ValidConfigurations) {
    EXPECT_TRUE(NewBuilder().WithAudioOutput("Output", 32).Build().ok());
    // An event main output alone is enough, and event channels are not checked.
    EXPECT_TRUE(NewBuilder().WithEventOutput("MIDI Out", 0).Build().ok());
}

TEST(Bus, LookupByMediaTypeDirectionAndIndex) {
    const Configuration c = NewBuilder()
                                .WithAudioOutput("Output", 2)
                                .WithAudioInput("Input", 2)
                                .WithAuxAudioInput("Side", 1)
                                .WithEventInput("MIDI", 16)
                                .MustBuild();
    struct Case {
        int32_t media, dir, index;
        const char* want;  // nullptr: none
    } cases[] = {
        {MediaTypeAudio, DirectionOutput, 0, "Output"},
        {MediaTypeAudio, DirectionOutput, 1, nullptr},
        {MediaTypeAudio, DirectionInput, 0, "Input"},
        {MediaTypeAudio, DirectionInput, 1, "Side"},
        {MediaTypeAudio, DirectionInput, -1, nullptr},
        {MediaTypeEvent, DirectionInput, 0, "MIDI"},
        {MediaTypeEvent, DirectionOutput, 0, nullptr},
        {2, DirectionOutput, 0, nullptr},
    };
    for (const Case& k : cases) {
        const auto info = c.GetBusInfo(k.media, k.dir, k.index);
        ASSERT_EQ(info.has_value(), k.want != nullptr) << k.media << k.dir << k.index;
        if (info) {
            EXPECT_EQ(info->Name, k.want);
        }
    }
    EXPECT_EQ(c.GetBusCount(MediaTypeAudio, DirectionInput), 2);
    EXPECT_EQ(c.GetBusCount(MediaTypeEvent, DirectionOutput), 0);
    EXPECT_EQ(c.GetBusCount(2, DirectionInput), 0);
    const auto side = c.GetBusInfo(MediaTypeAudio, DirectionInput, 1);
    EXPECT_EQ(side->ChannelCount, 1);
    EXPECT_EQ(side->BusType, TypeAux);
}

TEST(Bus, ActiveFlagIsLiveAndSharedByCopies) {
    Configuration c = stereo();
    const auto before = c.GetBusInfo(MediaTypeAudio, DirectionInput, 0);
    ASSERT_TRUE(c.SetBusActive(MediaTypeAudio, DirectionInput, 0, false).ok());
    const auto after = c.GetBusInfo(MediaTypeAudio, DirectionInput, 0);
    EXPECT_FALSE(after->IsActive);
    EXPECT_FALSE(after->Active());
    EXPECT_TRUE(after->DefaultActive());
    EXPECT_TRUE(before->IsActive);   // a copy is a snapshot...
    EXPECT_FALSE(before->Active());  // ...but shares the live flag
    EXPECT_TRUE(c.GetBusInfo(MediaTypeAudio, DirectionOutput, 0)->IsActive);
}

TEST(Bus, BusWithoutSharedFlagUsesIsActive) {
    Info plain;
    plain.IsActive = true;
    EXPECT_TRUE(plain.Active());
    EXPECT_TRUE(plain.DefaultActive());
    plain.IsActive = false;
    EXPECT_FALSE(plain.DefaultActive());
}

TEST(Bus, SettingAMissingBusFails) {
    Configuration c = stereo();
    const common::Error err = c.SetBusActive(MediaTypeAudio, DirectionOutput, 1, false);
    EXPECT_TRUE(err.Is(ErrBusNotFound));
    EXPECT_EQ(err.message(), "bus not found: mediaType=0, direction=1, index=1");
    EXPECT_EQ(c.SetBusActive(5, 0, -2, true).message(),
              "bus not found: mediaType=5, direction=0, index=-2");
}

TEST(Bus, AudioThreadQueriesAllocateNothing) {
    if (!testalloc::CountingAvailable()) GTEST_SKIP() << "allocation counting off";
    Configuration c = stereo();
    const Info& in = c.AudioBuses()[0];
    int sink = 0;
    EXPECT_EQ(testalloc::CountAllocations([&] {
                  for (int i = 0; i < 10; ++i) {
                      sink += in.Active() + c.GetBusCount(MediaTypeAudio, DirectionOutput);
                      sink += c.SetBusActive(MediaTypeAudio, DirectionInput, 0, i % 2).ok();
                  }
              }),
              0u);
    EXPECT_GT(sink, 0);
}

}  // namespace
}  // namespace framework::bus
