// The class registry every format's factory reports: the factory information
// and the classes published once at library start-up, read without locking.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "framework/info/info.hpp"

namespace framework::product {

struct FactoryInfo {
    std::string Vendor;
    std::string URL;
    std::string Email;

    bool empty() const { return Vendor.empty() && URL.empty() && Email.empty(); }
};

using PluginPtr = std::shared_ptr<const framework::info::Plugin>;

struct factoryClass {
    PluginPtr plugin;
    framework::info::ClassID cid;
    std::string name;
};

using factoryClassList = std::vector<factoryClass>;

// The framework's defaults until a product replaces them (load time only).
const FactoryInfo& GlobalFactoryInfo();
void SetGlobalFactoryInfo(FactoryInfo info);

// Validates every plug-in and publishes the classes in one atomic store; a
// failed registration publishes nothing.
common::Error RegisterClasses(const std::vector<PluginPtr>& plugins);

// The published classes in registration order, or null before registration.
const factoryClassList* FactoryClasses();

// Copies `text` into a fixed field of `size` bytes: at most size - 1 bytes,
// never ending inside a UTF-8 sequence, the rest of the field zeroed.
void copyFixedText(char* field, size_t size, const std::string& text);

}  // namespace framework::product
