/*
 * Builds and validates the lists of audio and event buses, then answers lookups and active-state
 * changes on them. The Builder's With methods all go through add, which appends to the builder's
 * own Configuration and collects naming errors; Build and MustBuild validate and return a copy. A
 * bus is addressed by media type, direction and an index that counts within that direction,
 * resolved by find. Copies of a Configuration share each bus's active flag, so SetBusActive on one
 * shows in the others, the builder's included.
 */
#include "framework/bus/bus.hpp"

#include "common/format.hpp"

namespace framework::bus {

Info newInfo(int32_t mediaType, int32_t direction, int32_t channelCount, std::string name,
             int32_t busType, bool active) {
    Info info;
    info.MediaType = mediaType;
    info.Direction = direction;
    info.ChannelCount = channelCount;
    info.Name = std::move(name);
    info.BusType = busType;
    info.IsActive = active;
    // Kept apart from the shared flag, so SetBusActive leaves the reported default alone.
    info.defaultActive = active;
    info.active = std::make_shared<std::atomic<bool>>(active);
    return info;
}

const std::vector<Info>* Configuration::list(int32_t mediaType) const {
    if (mediaType == MediaTypeAudio) return &audioBuses_;
    if (mediaType == MediaTypeEvent) return &eventBuses_;
    return nullptr;
}

const Info* Configuration::find(int32_t mediaType, int32_t direction, int32_t index) const {
    const std::vector<Info>* buses = list(mediaType);
    if (buses == nullptr || index < 0) return nullptr;
    int32_t seen = 0;
    for (const Info& b : *buses) {
        // Other directions do not use up an index: with input A, output B and output C in the
        // list, output index 1 skips A, counts B and returns C.
        if (b.Direction != direction) continue;
        if (seen == index) return &b;
        ++seen;
    }
    return nullptr;
}

int32_t Configuration::GetBusCount(int32_t mediaType, int32_t direction) const {
    const std::vector<Info>* buses = list(mediaType);
    if (buses == nullptr) return 0;
    int32_t n = 0;
    for (const Info& b : *buses) n += b.Direction == direction;
    return n;
}

std::optional<Info> Configuration::GetBusInfo(int32_t mediaType, int32_t direction,
                                              int32_t index) const {
    const Info* b = find(mediaType, direction, index);
    if (b == nullptr) return std::nullopt;
    Info copy = *b;
    // The stored IsActive keeps its build-time value when a flag exists, so the flag is read into
    // the copy. That IsActive is a snapshot, while the copy's Active() still follows later
    // changes.
    if (copy.active) copy.IsActive = copy.active->load();
    return copy;
}

common::Error Configuration::SetBusActive(int32_t mediaType, int32_t direction, int32_t index,
                                          bool active) {
    // The cast only removes the const that find adds: this method is non-const and the element
    // lies in this object's own vectors.
    Info* b = const_cast<Info*>(find(mediaType, direction, index));
    if (b == nullptr) {
        return common::Errorf("%w: mediaType=%d, direction=%d, index=%d", ErrBusNotFound, mediaType,
                              direction, index);
    }
    if (b->active) {
        b->active->store(active);
    } else {
        b->IsActive = active;
    }
    return {};
}

common::Error Configuration::Validate() const {
    bool hasMainOutput = false;
    for (const Info& b : audioBuses_) {
        if (b.Direction == DirectionOutput && b.BusType == TypeMain) hasMainOutput = true;
    }
    for (const Info& b : eventBuses_) {
        if (b.Direction == DirectionOutput && b.BusType == TypeMain) hasMainOutput = true;
    }
    if (!hasMainOutput) return ErrNoMainOutputBus;
    // Only audio buses have their channel count checked: 1 to 32 pass, and the first bad bus ends
    // the check.
    for (const Info& b : audioBuses_) {
        if (b.ChannelCount <= 0) {
            return common::Errorf("%w %d for bus %q", ErrInvalidChannelCount, b.ChannelCount,
                                  b.Name);
        }
        if (b.ChannelCount > MaxChannelsPerBus) {
            return common::Errorf("%w: %d exceeds %d for bus %q", ErrChannelCountTooHigh,
                                  b.ChannelCount, MaxChannelsPerBus, b.Name);
        }
    }
    return {};
}

Builder& Builder::add(int32_t mediaType, int32_t direction, int32_t busType, std::string name,
                      int32_t channels) {
    if (name.empty()) {
        // The count is taken before the bus is appended, so it is the new bus's zero-based index:
        // a nameless second audio input is reported as bus 1. The bus is still appended, which
        // keeps later indexes right.
        errors_.push_back(
            common::Errorf("%s %s bus %d: %w", mediaType == MediaTypeAudio ? "audio" : "event",
                           direction == DirectionInput ? "input" : "output",
                           config_.GetBusCount(mediaType, direction), ErrMissingBusName));
    }
    auto& buses = mediaType == MediaTypeAudio ? config_.audioBuses_ : config_.eventBuses_;
    buses.push_back(newInfo(mediaType, direction, channels, std::move(name), busType, true));
    return *this;
}

Builder& Builder::WithAudioInput(std::string name, int32_t channels) {
    return add(MediaTypeAudio, DirectionInput, TypeMain, std::move(name), channels);
}
Builder& Builder::WithAudioOutput(std::string name, int32_t channels) {
    return add(MediaTypeAudio, DirectionOutput, TypeMain, std::move(name), channels);
}
Builder& Builder::WithAuxAudioInput(std::string name, int32_t channels) {
    return add(MediaTypeAudio, DirectionInput, TypeAux, std::move(name), channels);
}
Builder& Builder::WithAuxAudioOutput(std::string name, int32_t channels) {
    return add(MediaTypeAudio, DirectionOutput, TypeAux, std::move(name), channels);
}
Builder& Builder::WithEventInput(std::string name, int32_t channels) {
    return add(MediaTypeEvent, DirectionInput, TypeMain, std::move(name), channels);
}
Builder& Builder::WithEventOutput(std::string name, int32_t channels) {
    return add(MediaTypeEvent, DirectionOutput, TypeMain, std::move(name), channels);
}

common::Error Builder::Validate() const {
    // Naming errors come first and all together; the configuration's own checks run only when
    // there are none.
    if (!errors_.empty()) return common::Errorf("builder errors: %w", common::Join(errors_));
    return config_.Validate();
}

common::Result<Configuration> Builder::Build() const {
    if (common::Error err = Validate()) return {{}, err};
    return {config_, {}};
}

Configuration Builder::MustBuild() const {
    common::MustOk(Validate());
    return config_;
}

}  // namespace framework::bus
