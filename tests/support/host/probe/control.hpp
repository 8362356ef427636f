// The probe plug-in module's steering and records, shared by the module and
// the tests that load it (one extra export, MorvaneProbeControl).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace probe {

// How SetActive fails when asked to.
enum class Failure { none, panic, standard, other };

struct Control {
    std::atomic<int> liveProcessors{0};
    std::atomic<int> initializeCalls{0};
    std::atomic<int> terminateCalls{0};
    std::atomic<int> setProcessingCalls{0};
    // ControllerParameterChanged and ApplyFactoryProgram, last seen.
    std::atomic<int> controllerNotices{0};
    std::atomic<uint32_t> lastControllerId{0};
    std::atomic<double> lastControllerValue{0};
    std::atomic<int> appliedProgram{-1};
    std::atomic<double> lastRate{0};
    std::atomic<int> lastBlock{0};

    std::atomic<bool> failInitialize{false};
    std::atomic<bool> failTerminate{false};
    std::atomic<bool> failSetProcessing{false};
    std::atomic<Failure> setActiveFailure{Failure::none};
    std::atomic<int> latency{0};
    std::atomic<int> outputEventCapacity{0};

    // "Method a b c f" per observed host call, of every probe instance.
    std::vector<std::string> observed() {
        std::lock_guard lock(mu);
        return calls;
    }
    void clearObserved() {
        std::lock_guard lock(mu);
        calls.clear();
    }
    void reset() {
        clearObserved();
        initializeCalls = terminateCalls = setProcessingCalls = controllerNotices = 0;
        appliedProgram = -1;
        failInitialize = failTerminate = failSetProcessing = false;
        setActiveFailure = Failure::none;
        latency = 0;
        outputEventCapacity = 0;
    }

    std::mutex mu;
    std::vector<std::string> calls;
    // The latency notifier the runtime gave the last probe instance.
    std::function<void()> notifyLatency;
};

using ControlFunc = Control* (*)();

}  // namespace probe
