/*
 * Writes the two Turtle documents of the bundle as strings; the caller puts them into files.
 * Manifest gives each class a short entry that points to the binary and to the description file,
 * and Description holds the project, the plug-ins and their ports. Both build a UI's URI from the
 * class URI and uiSuffix, as the UI binary does, so the names match. The text is assembled in
 * pieces, so each piece must leave the punctuation that the next one expects.
 */
#include "lv2/turtle.hpp"

#include "common/format.hpp"

namespace lv2 {
namespace {

// Both documents start with the full set, though neither uses all of it. An unused prefix is legal
// Turtle, while a name with an undeclared prefix makes the file unreadable.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Quotes the string and puts a backslash before quotes and backslashes, so that a name such as 12"
// cannot end the literal early.
std::string text(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Returns one port as a blank node. The shared part ends without punctuation after the name, which
// is why the additions for control and latency ports begin with a semicolon.
std::string port(const Port& p) {
    std::string out = "[\n";
    switch (p.Kind) {
        case PortKind::audioIn:
            out += "        a lv2:AudioPort, lv2:InputPort ;\n";
            break;
        case PortKind::audioOut:
            out += "        a lv2:AudioPort, lv2:OutputPort ;\n";
            break;
        case PortKind::controlIn:
            out += "        a lv2:ControlPort, lv2:InputPort ;\n";
            break;
        case PortKind::latencyOut:
            out += "        a lv2:ControlPort, lv2:OutputPort ;\n";
            break;
    }
    out += common::Sprintf("        lv2:index %d ;\n        lv2:symbol %s ;\n        lv2:name %s",
                           p.Index, text(p.Symbol), text(p.Name));
    if (p.Kind == PortKind::controlIn) {
        out += common::Sprintf(
            " ;\n        lv2:default %s ;\n        lv2:minimum %s ;\n        lv2:maximum %s",
            Number(p.Default), Number(p.Min), Number(p.Max));
    } else if (p.Kind == PortKind::latencyOut) {
        // The latency port is marked as an integer, so its range is written as whole numbers and
        // not through Number.
        out += common::Sprintf(
            " ;\n        lv2:designation lv2:latency ;\n"
            "        lv2:portProperty lv2:reportsLatency, lv2:integer ;\n"
            "        lv2:minimum 0 ;\n        lv2:maximum %d ;\n        units:unit units:frame",
            static_cast<int>(p.Max));
    }
    return out + "\n    ]";
}

}  // namespace

std::string Number(double v) {
    std::string s = common::Sprintf("%g", v);
    // Without a point or exponent Turtle would read an integer, so 20 becomes "20.0", while 0.5
    // and 1e-05 stay as they are.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string Manifest(const Bundle& b) {
    std::string out = kPrefixes;
    for (const Class& c : b.Classes) {
        out += common::Sprintf(
            "<%s>\n    a lv2:Plugin ;\n    lv2:binary <%s> ;\n"
            "    rdfs:seeAlso <%s> .\n\n",
            c.URI, binaryName, descriptionName);
        // The UI is a subject of its own in the manifest, with its own binary but the same
        // description file.
        if (b.WithUI) {
            out += common::Sprintf(
                "<%s%s>\n    a ui:X11UI ;\n    ui:binary <%s> ;\n"
                "    rdfs:seeAlso <%s> .\n\n",
                c.URI, uiSuffix, uiBinaryName, descriptionName);
        }
    }
    return out;
}

std::string Description(const Bundle& b) {
    std::string out = kPrefixes;
    // The vendor is no person, so it is named without a class: a maintainer
    // typed as an organisation fails the schemas.
    out += common::Sprintf(
        "<%s>\n    a doap:Project ;\n    doap:name %s ;\n    doap:homepage <%s> ;\n"
        "    doap:maintainer [\n        foaf:name %s ;\n        foaf:homepage <%s>\n    ] .\n\n",
        b.Project, text(b.ProjectName), b.Homepage, text(b.Vendor), b.Homepage);
    for (const Class& c : b.Classes) {
        out += common::Sprintf(
            "<%s>\n    a lv2:Plugin, lv2:DistortionPlugin ;\n    doap:name %s ;\n"
            "    lv2:project <%s> ;\n"
            "    lv2:minorVersion 0 ;\n    lv2:microVersion 0 ;\n"
            "    lv2:optionalFeature lv2:hardRTCapable, urid:map ;\n"
            "    lv2:extensionData state:interface ;\n",
            c.URI, text(c.Info.Name), b.Project);
        // Has to come before the port list, because the last port closes the plug-in's statement
        // with a full stop.
        if (b.WithUI) out += common::Sprintf("    ui:ui <%s%s> ;\n", c.URI, uiSuffix);
        out += "    lv2:port ";
        for (size_t i = 0; i < c.Ports.size(); ++i) {
            out += port(c.Ports[i]);
            // Ports are the objects of one lv2:port predicate, so commas part them. Describe
            // always adds audio and latency ports, so the list is not empty and the full stop is
            // always written.
            out += i + 1 < c.Ports.size() ? " , " : " .\n\n";
        }
        if (b.WithUI) {
            out += common::Sprintf(
                "<%s%s>\n    a ui:X11UI ;\n"
                "    lv2:optionalFeature ui:parent, ui:idleInterface, ui:resize, opts:options, "
                "urid:map ;\n"
                "    lv2:extensionData ui:idleInterface ;\n"
                "    opts:supportedOption ui:scaleFactor .\n\n",
                c.URI, uiSuffix);
        }
    }
    return out;
}

}  // namespace lv2
