/*
 * Builds the registration record from two descriptors of one class; each passes its own mode to
 * newProcessor, so a class ID, its display name and its processor variant are tied together by the
 * constructor arguments in Product().
 */
#include "morvane/product.hpp"

#include "framework/effect/processor.hpp"
#include "morvane/processor.hpp"

namespace morvane {

framework::info::Info tanhPlugin::GetInfo() const {
    return framework::info::Info{id_, name_, "1.0.0", "Ostrel", "Fx|Distortion"};
}

std::unique_ptr<framework::effect::Processor> tanhPlugin::CreateProcessor() const {
    return newProcessor(mode_);
}

framework::product::Product Product() {
    return framework::product::Product{
        "Morvane",
        framework::product::FactoryInfo{"Ostrel", "https://www.ostrel.com", ""},
        {
            std::make_shared<tanhPlugin>(kind::published, publishedID, "Morvane"),
            std::make_shared<tanhPlugin>(kind::retained, retainedID, "Morvane (Retained)"),
        },
    };
}

}  // namespace morvane
