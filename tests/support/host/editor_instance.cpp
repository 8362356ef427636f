/*
 * Creates test effects through the plug-in registry and gets each test's editor factory to the
 * processor behind them. The registered classes are shared by all tests, so the factory travels
 * through a locked static: the EditorInstance constructor leaves it there and CreateProcessor
 * moves it into the new processor. Observed host calls come back through the same static.
 */
#include "host/editor_instance.hpp"

#include <mutex>

#include "framework/effect/processor.hpp"
#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/registry.hpp"
#include "host/stereo_effect.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"

namespace testhost {

namespace {

struct shared {
    std::mutex mu;
    EditorFactory next;
    std::vector<std::string> observed;
};

shared& state() {
    static shared s;
    return s;
}

class plainProcessor : public StereoEffect, public framework::effect::HostCallObserver {
  public:
    plainProcessor() {
        params_.Add({framework::param::New(0, "Gain").Build(),
                     framework::param::New(1, "Mix").Range(0, 100).Default(50).Build()});
    }
    void ObserveHostCall(const framework::effect::HostCall& c) override {
        std::lock_guard lock(state().mu);
        state().observed.emplace_back(c.Method);
    }
};

// An empty factory gives a null editor from a processor that does offer editors; plainProcessor
// lacks the EditorProvider interface altogether.
class editorProcessor : public plainProcessor, public framework::effect::EditorProvider {
  public:
    explicit editorProcessor(EditorFactory f) : factory_(std::move(f)) {}
    std::unique_ptr<framework::effect::EditorView> CreateEditor(
        const framework::effect::EditorContext& ctx) override {
        return factory_ ? factory_(ctx) : nullptr;
    }

  private:
    EditorFactory factory_;
};

class testClass : public framework::info::Plugin {
  public:
    explicit testClass(bool provider) : provider_(provider) {}
    framework::info::Info GetInfo() const override {
        return {provider_ ? "test.editor.with" : "test.editor.without",
                provider_ ? "Editor Test" : "No Editor Test", "1.0.0", "Test", "Fx"};
    }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        if (!provider_) return std::make_unique<plainProcessor>();
        std::lock_guard lock(state().mu);
        // The move hands the factory to one processor, so a further processor needs a new
        // EditorInstance to supply it again.
        return std::make_unique<editorProcessor>(std::move(state().next));
    }

  private:
    bool provider_;
};

const plugin::PluginPtr& classFor(bool provider) {
    static const plugin::PluginPtr with = std::make_shared<testClass>(true);
    static const plugin::PluginPtr without = std::make_shared<testClass>(false);
    static std::once_flag once;
    // Both classes are registered together and once per process, whichever is asked for first. The
    // static pointers keep them alive afterwards.
    std::call_once(once, [] { (void)plugin::RegisterClasses({with, without}); });
    return provider ? with : without;
}

}  // namespace

EditorInstance::EditorInstance(EditorFactory factory, bool provider) {
    const plugin::PluginPtr& cls = classFor(provider);
    {
        // The lock ends with this block, before the instance is created: CreateProcessor and
        // ObserveHostCall take the same mutex, which is not recursive, so holding it across
        // creation could deadlock.
        std::lock_guard lock(state().mu);
        state().next = std::move(factory);
        // The list is common to all instances, so making a second EditorInstance drops what the
        // first one recorded.
        state().observed.clear();
    }
    const framework::info::ClassID cid = cls->GetInfo().generateDeterministicUID();
    component_ = static_cast<bridge::Component*>(
        plugin::GoCreateInstance(reinterpret_cast<const char*>(cid.data())));
    if (component_ != nullptr) {
        vst3::IEditController* c = controller();
        c->lpVtbl->setComponentHandler(c, handler.iface());
    }
}

EditorInstance::~EditorInstance() {
    if (component_ != nullptr) component_->lpVtbl->release(component_);
}

vst3::IEditController* EditorInstance::controller() const {
    // The controller is a face inside the component record, so this adds no reference, and the
    // pointer is good only while the component lives. Call it only when ok() is true.
    return reinterpret_cast<vst3::IEditController*>(&component_->editController);
}

vst3::IPlugView* EditorInstance::createView(const char* name) const {
    vst3::IEditController* c = controller();
    return static_cast<vst3::IPlugView*>(c->lpVtbl->createView(c, name));
}

int32_t EditorInstance::refs() const {
    return bridge::componentRefCount(component_);
}

std::vector<std::string> EditorInstance::observed() const {
    std::lock_guard lock(state().mu);
    return state().observed;
}

}  // namespace testhost
