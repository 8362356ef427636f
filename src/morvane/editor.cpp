/*
 * Builds the editor's layout and the values its two controls show. CreateEditor passes
 * editorLayout to the panel together with the processor's registry. The controls convert
 * normalised values through shownCount and shownTransition, so they show what the filters run,
 * which can differ from the stored parameter.
 */
#include "morvane/editor.hpp"

#include <cmath>

#include "morvane/processor.hpp"
#include "morvane/product.hpp"
#include "panelkit/view.hpp"

namespace morvane {

namespace {

// Finds the registered name of the class with this mode, falling back to a fixed title when no
// class matches.
std::string className(kind mode) {
    for (const framework::product::PluginPtr& cls : Product().Classes) {
        const auto* t = dynamic_cast<const tanhPlugin*>(cls.get());
        if (t != nullptr && t->mode() == mode) return cls->GetInfo().Name;
    }
    return "Morvane";
}

}  // namespace

double shownCount(double normalized) {
    // For 0.5 the count is 16.5, rounded to the even 16, so the choice shows 15/31, about 0.484.
    const double count = coefficientCount(normalized);
    return (count - 1) / 31;
}

double shownTransition(const processor& p, double normalized) {
    if (p.mode() == kind::published && p.transitionReset()) {
        return p.controls()[1]->Normalize(0.01);
    }
    return normalized;
}

panelkit::Layout editorLayout(const processor& p) {
    panelkit::Layout layout;
    layout.Title = className(p.mode());
    layout.Width = editorWidth;
    layout.Height = editorHeight;

    auto count = std::make_shared<panelkit::Choice>();
    count->Common.ID = countID;
    count->Common.Step = 1;
    count->Common.Value = shownCount;
    count->X = countX;
    count->Y = countY;
    count->W = countW;
    count->LabelX = countLabelX;
    count->Values.assign(counts.begin(), counts.end());

    auto transition = std::make_shared<panelkit::Dial>();
    transition->Common.ID = transitionID;
    // Holds the processor by reference, so the processor must outlive the editor.
    transition->Common.Value = [&p](double v) { return shownTransition(p, v); };
    transition->X = transitionX;
    transition->Y = rowY;

    layout.Controls = {count, transition};
    return layout;
}

std::unique_ptr<framework::effect::EditorView> processor::CreateEditor(
    const framework::effect::EditorContext& ctx) {
    return panelkit::NewEditor(ctx, panelkit::RegistrySource(params_), editorLayout(*this));
}

}  // namespace morvane
