// The audio and event buses an effect offers the host, in host order. Only a
// bus's active state changes after building; it lives in an atomic flag that
// every copy of the bus's Info shares.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/error.hpp"

namespace framework::bus {

enum : int32_t { MediaTypeAudio = 0, MediaTypeEvent = 1 };
enum : int32_t { DirectionInput = 0, DirectionOutput = 1 };
enum : int32_t { TypeMain = 0, TypeAux = 1 };

constexpr int32_t MaxChannelsPerBus = 32;

inline constinit const common::Error ErrBusNotFound{"bus not found"};
inline constinit const common::Error ErrNoMainOutputBus{
    "configuration must have at least one main output bus (audio or event)"};
inline constinit const common::Error ErrInvalidChannelCount{"invalid channel count"};
inline constinit const common::Error ErrChannelCountTooHigh{"channel count exceeds maximum"};
inline constinit const common::Error ErrMissingBusName{"bus name must not be empty"};

struct Info {
    int32_t MediaType = MediaTypeAudio;
    int32_t Direction = DirectionInput;
    int32_t ChannelCount = 0;
    std::string Name;
    int32_t BusType = TypeMain;
    bool IsActive = false;  // the live state only when the bus has no shared flag

    // The live state: the shared flag if present, else IsActive.
    bool Active() const { return active ? active->load() : IsActive; }
    // The start state, reported to the host as the default-active flag.
    bool DefaultActive() const { return active ? defaultActive : IsActive; }

    bool defaultActive = false;
    std::shared_ptr<std::atomic<bool>> active;
};

// A bus with IsActive and the default both `active`, and a new shared flag.
Info newInfo(int32_t mediaType, int32_t direction, int32_t channelCount, std::string name,
             int32_t busType, bool active);

class Configuration {
  public:
    const std::vector<Info>& AudioBuses() const { return audioBuses_; }
    const std::vector<Info>& EventBuses() const { return eventBuses_; }

    // 0 for an unknown media type.
    int32_t GetBusCount(int32_t mediaType, int32_t direction) const;
    // A copy whose IsActive is the live state; none when no such bus exists.
    std::optional<Info> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) const;
    common::Error SetBusActive(int32_t mediaType, int32_t direction, int32_t index, bool active);

    // The checks Builder::Validate applies.
    common::Error Validate() const;

  private:
    friend class Builder;
    const std::vector<Info>* list(int32_t mediaType) const;
    const Info* find(int32_t mediaType, int32_t direction, int32_t index) const;

    std::vector<Info> audioBuses_;
    std::vector<Info> eventBuses_;
};

class Builder {
  public:
    Builder& WithAudioInput(std::string name, int32_t channels);
    Builder& WithAudioOutput(std::string name, int32_t channels);
    Builder& WithAuxAudioInput(std::string name, int32_t channels);
    Builder& WithAuxAudioOutput(std::string name, int32_t channels);
    Builder& WithEventInput(std::string name, int32_t channels);
    Builder& WithEventOutput(std::string name, int32_t channels);

    common::Error Validate() const;
    common::Result<Configuration> Build() const;
    // Raises a common::Panic carrying the validation error.
    Configuration MustBuild() const;

  private:
    Builder& add(int32_t mediaType, int32_t direction, int32_t busType, std::string name,
                 int32_t channels);

    Configuration config_;
    std::vector<common::Error> errors_;
};

inline Builder NewBuilder() {
    return Builder();
}

}  // namespace framework::bus
