/*
 * Turns the product's class list into the port layout that both the plug-in binary and the Turtle
 * writer use. Describe does the work: it makes a processor, reads its latency and parameters, and
 * numbers the ports. Classes runs it for each class that has an entry in classURIs, while
 * FindClass runs it for the one class behind a URI. The port order set here is what
 * Effect::Connect decodes, so the two must change together.
 */
#include "lv2/classes.hpp"

#include "common/format.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/registry.hpp"
#include "morvane/product.hpp"

namespace lv2 {
common::Result<Class> Describe(std::shared_ptr<const framework::info::Plugin> plugin,
                               std::string_view uri) {
    Class c;
    c.Plugin = plugin;
    c.Info = plugin->GetInfo();
    c.URI = std::string(uri);
    // Made only to be read and destroyed on return, so the names and numbers wanted from it are
    // copied into the Class.
    const std::unique_ptr<framework::effect::Processor> proc = plugin->CreateProcessor();
    if (!proc) return {{}, common::Errorf("lv2: class %q makes no processor", c.Info.ID)};
    c.Latency = proc->GetLatencySamples();
    c.Ports = {
        {0, PortKind::audioIn, "in_l", "Input L"},
        {1, PortKind::audioIn, "in_r", "Input R"},
        {2, PortKind::audioOut, "out_l", "Output L"},
        {3, PortKind::audioOut, "out_r", "Output R"},
    };
    const framework::param::Registry* reg = proc->GetParameters();
    const int32_t n = reg != nullptr ? reg->Count() : 0;
    for (int32_t i = 0; i < n; ++i) {
        const framework::param::Parameter* p = reg->GetByIndex(i);
        Port port;
        // The index is the vector's size before the push, so it always equals the port's position:
        // the first parameter gets 4, and with 10 parameters the latency port gets 14.
        port.Index = static_cast<uint32_t>(c.Ports.size());
        port.Kind = PortKind::controlIn;
        port.Symbol = PortSymbol(p->Name);
        port.Name = p->Name;
        port.ParamID = p->ID;
        port.Min = p->Min;
        port.Max = p->Max;
        // DefaultValue is normalised, while ports carry plain values like Min and Max.
        port.Default = p->Denormalize(p->DefaultValue);
        c.Ports.push_back(std::move(port));
    }
    Port latency;
    latency.Index = static_cast<uint32_t>(c.Ports.size());
    latency.Kind = PortKind::latencyOut;
    latency.Symbol = "latency";
    latency.Name = "Latency";
    latency.Max = c.Latency;
    c.Ports.push_back(std::move(latency));
    return {std::move(c), {}};
}

// Letters are lowered and each run of other characters becomes one underscore, with none kept at
// either end: "Mix (%)" gives "mix".
std::string PortSymbol(std::string_view name) {
    std::string s;
    for (char ch : name) {
        const bool alnum =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (alnum) {
            s += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        } else if (!s.empty() && s.back() != '_') {
            s += '_';
        }
    }
    while (!s.empty() && s.back() == '_') s.pop_back();
    // An LV2 symbol may not be empty or start with a digit: "2nd Gain" becomes "p_2nd_gain".
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) s.insert(0, "p_");
    return s;
}

common::Result<std::vector<Class>> Classes() {
    std::vector<Class> out;
    for (const framework::product::PluginPtr& plugin : morvane::Product().Classes) {
        const std::string id = plugin->GetInfo().ID;
        for (const ClassURI& u : classURIs) {
            if (u.ClassID != id) continue;
            auto c = Describe(plugin, u.URI);
            // One class that cannot be described fails the whole list, so no partial bundle is
            // written.
            if (c.err) return {{}, c.err};
            out.push_back(std::move(c.value));
        }
    }
    return {std::move(out), {}};
}

Maker ProductMaker() {
    const framework::product::Product p = morvane::Product();
    return {p.Name, p.Factory.Vendor, p.Factory.URL};
}

common::Result<Class> FindClass(std::string_view uri) {
    for (const ClassURI& u : classURIs) {
        if (u.URI != uri) continue;
        for (const framework::product::PluginPtr& plugin : morvane::Product().Classes) {
            if (plugin->GetInfo().ID == u.ClassID) return Describe(plugin, u.URI);
        }
    }
    // Also reached when the table knows the URI but the product has no class with that ID.
    return {{}, errUnknownURI};
}

}  // namespace lv2
