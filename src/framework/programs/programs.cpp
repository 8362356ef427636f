/*
 * Turns an effect's program list into a registered choice parameter and carries program selections
 * between the controller and audio threads. One atomic word holds both the running bit and a
 * pending selection, so a single compare-exchange decides on both. While processing is stopped a
 * selection is applied at once by the caller; while it runs, the selection is parked for
 * applyPending to pick up at a block.
 */
#include "framework/programs/programs.hpp"

#include <cmath>
#include <limits>

#include "common/format.hpp"
#include "framework/param/builders.hpp"
#include "framework/param/registry.hpp"
#include "vst3/errors.hpp"

namespace framework::programs {

common::Result<std::unique_ptr<factoryPrograms>> factoryPrograms::New(
    effect::FactoryProgramProvider& provider, framework::param::Registry* reg) {
    effect::FactoryProgramList list = provider.FactoryPrograms();
    const auto count = static_cast<int64_t>(list.Names.size());
    // An empty list fails here as well: with count 0, a DefaultIndex of 0 is already >= count.
    if (reg == nullptr || list.ID < 0 || list.Name.empty() ||
        count > std::numeric_limits<int32_t>::max() || list.DefaultIndex < 0 ||
        list.DefaultIndex >= count) {
        return {nullptr,
                common::Errorf("invalid factory program list: %w", vst3::ErrInvalidArgument)};
    }
    std::vector<framework::param::ChoiceOption> options;
    options.reserve(list.Names.size());
    for (size_t i = 0; i < list.Names.size(); ++i) {
        if (list.Names[i].empty()) {
            return {nullptr, common::Errorf("empty name for factory program %d: %w",
                                            static_cast<int>(i), vst3::ErrInvalidArgument)};
        }
        options.push_back({static_cast<double>(i), list.Names[i], {}});
    }
    auto p = std::make_unique<factoryPrograms>();
    framework::param::ParameterPtr param =
        framework::param::Choice(list.ParameterID, "Program", std::move(options))
            .Default(list.DefaultIndex)
            .AddFlags(framework::param::IsProgramChange)
            .Build();
    if (common::Error err = reg->Add({param})) {
        return {nullptr, common::Errorf("register factory program parameter: %w", err)};
    }
    p->parameter_ = param.get();
    p->list_ = std::move(list);
    // Holds the provider by reference, so it must outlive this object.
    p->apply_ = [&provider](int32_t index) { provider.ApplyFactoryProgram(index); };
    return {std::move(p), {}};
}

std::optional<int32_t> factoryPrograms::index(double normalized) const {
    if (!std::isfinite(normalized)) return std::nullopt;
    return static_cast<int32_t>(std::trunc(parameter_->Denormalize(normalized)));
}

common::Error factoryPrograms::selectFromController(double normalized) {
    const std::optional<int32_t> idx = index(normalized);
    if (!idx) return vst3::ErrInvalidArgument;
    int32_t word = selection_.load();
    for (;;) {
        if ((static_cast<uint32_t>(word) & programsRunning) != 0) {
            // The index is stored plus one, because zero in the low bits means nothing is pending:
            // program 4 gives 0x80000005. A selection still waiting is overwritten, so the latest
            // one wins.
            const int32_t pending = static_cast<int32_t>(programsRunning | (*idx + 1u));
            // A failed exchange reloads word, so the next turn checks the running bit afresh.
            if (selection_.compare_exchange_weak(word, pending)) return {};
        } else if (selection_.compare_exchange_weak(word, 0)) {
            applyIndex(*idx);
            return {};
        }
    }
}

void factoryPrograms::applyIndex(int32_t index) {
    // Selecting the current program again does not call the provider.
    if (index == static_cast<int32_t>(std::trunc(parameter_->GetPlain()))) return;
    apply_(index);
    parameter_->SetPlain(index);
}

void factoryPrograms::applyPending(std::span<const framework::process::ParameterChange> changes) {
    int32_t word = selection_.load();
    // Splits the word: 0x80000003 gives the running bit and pending 3, which is program index 2.
    const int32_t running = static_cast<int32_t>(static_cast<uint32_t>(word) & programsRunning);
    const int32_t pending = word & ~running;
    if (pending == 0) return;
    bool hostSelectedAnother = false;
    for (const framework::process::ParameterChange& change : changes) {
        if (change.ParamID != list_.ParameterID) continue;
        const std::optional<int32_t> idx = index(change.Value);
        if (!idx) continue;
        if (*idx == pending - 1) {
            // Succeeds only if the word is unchanged; a newer selection made meanwhile stays
            // pending.
            selection_.compare_exchange_strong(word, running);
            return;
        }
        hostSelectedAnother = true;
    }
    if (hostSelectedAnother) return;
    // The selection is claimed before it is applied. If the controller changed the word since the
    // load, nothing is applied here and the new word waits for a later call.
    if (selection_.compare_exchange_strong(word, running)) applyIndex(pending - 1);
}

void factoryPrograms::setRunning(bool running) {
    if (running) {
        // Touches the top bit alone, so a pending selection survives a start or stop.
        selection_.fetch_or(static_cast<int32_t>(programsRunning));
    } else {
        selection_.fetch_and(static_cast<int32_t>(~programsRunning));
    }
}

void factoryPrograms::discardPending() {
    selection_.fetch_and(static_cast<int32_t>(programsRunning));
}

}  // namespace framework::programs
