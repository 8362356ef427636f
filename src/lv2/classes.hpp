// The LV2 face of the product: each class's plug-in URI and its ports, all
// derived from the class list and the effect's own parameter registry so that
// the binary and the Turtle it ships with cannot disagree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "framework/info/info.hpp"

namespace lv2 {

inline constinit const common::Error errUnknownURI{"lv2: no class has this plug-in URI"};

// Hosts store plug-in URIs in their sessions: never change them.
struct ClassURI {
    std::string_view ClassID;  // the framework's class ID
    std::string_view URI;
};
inline constexpr ClassURI classURIs[] = {
    {"com.ostrel.morvane", "https://www.ostrel.com/plugins/morvane"},
    {"com.ostrel.morvane.retained", "https://www.ostrel.com/plugins/morvane-retained"},
};

// The project both classes belong to.
inline constexpr std::string_view projectURI = "https://www.ostrel.com/plugins/morvane#project";
// The key of the effect's own state section, and the UI's URI suffix.
inline constexpr std::string_view stateKey = "https://www.ostrel.com/plugins/morvane#section";
inline constexpr std::string_view uiSuffix = "#ui";

enum class PortKind : uint8_t { audioIn, audioOut, controlIn, latencyOut };

struct Port {
    uint32_t Index = 0;
    PortKind Kind = PortKind::audioIn;
    std::string Symbol;
    std::string Name;
    // Control inputs: the parameter and its plain range and default.
    uint32_t ParamID = 0;
    double Min = 0, Max = 0, Default = 0;
};

// Stereo audio in (0, 1), out (2, 3), one control input per registered
// parameter in registry order, then the latency output.
inline constexpr uint32_t audioPorts = 4;

// One class as LV2 shows it.
struct Class {
    std::shared_ptr<const framework::info::Plugin> Plugin;
    framework::info::Info Info;
    std::string URI;
    std::vector<Port> Ports;
    int32_t Latency = 0;
};

// Any class under `uri`.
common::Result<Class> Describe(std::shared_ptr<const framework::info::Plugin> plugin,
                               std::string_view uri);
// Every class of the product that has a URI, in the product's order.
common::Result<std::vector<Class>> Classes();
common::Result<Class> FindClass(std::string_view uri);

// The product's name, vendor and vendor URL.
struct Maker {
    std::string Product, Vendor, URL;
};
Maker ProductMaker();

// "Number of Coeffs" as "number_of_coeffs".
std::string PortSymbol(std::string_view name);

}  // namespace lv2
