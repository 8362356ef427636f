// The bundle's Turtle: manifest.ttl (what a host reads while scanning) and
// the plug-in description, written from the classes and their registries.
#pragma once

#include <string>
#include <vector>

#include "lv2/classes.hpp"

namespace lv2 {

inline constexpr const char* binaryName = "Morvane.so";
inline constexpr const char* uiBinaryName = "Morvane_ui.so";
inline constexpr const char* descriptionName = "Morvane.ttl";

struct Bundle {
    std::vector<Class> Classes;
    bool WithUI = false;                        // each class also gets the X11 UI
    std::string ProjectName, Vendor, Homepage;  // the product's
    std::string Project = std::string(projectURI);
};

std::string Manifest(const Bundle& b);
std::string Description(const Bundle& b);

// A number as a Turtle literal that reads back as the same double.
std::string Number(double v);

}  // namespace lv2
