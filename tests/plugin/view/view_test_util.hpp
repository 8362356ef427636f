// Shared set-up of the plug view tests: an instance whose editor is scripted,
// and the view's table calls spelled as a host makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/editor_instance.hpp"
#include "host/plugview.hpp"
#include "scripted_editor.hpp"
#include "tools/host/vst3/plugframe.hpp"
#include "vst3/view.hpp"

namespace viewtest {

using testhost::kX11;

using View = testhost::View;

class ViewTest : public ::testing::Test {
  protected:
    // A view of a new instance; `full` gives the editor every optional capability.
    View make(bool full = true) {
        auto s = script;
        inst = std::make_unique<testhost::EditorInstance>(
            [s, full](const framework::effect::EditorContext& ctx)
                -> std::unique_ptr<framework::effect::EditorView> {
                if (full) return std::make_unique<fullEditor>(s, ctx);
                return std::make_unique<plainEditor>(s, ctx);
            });
        return View{inst->createView()};
    }

    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<testhost::EditorInstance> inst;
};

}  // namespace viewtest
