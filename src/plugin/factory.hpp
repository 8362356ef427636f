// The class registry behind the plug-in factory (framework/product), under
// its short names inside the runtime.
#pragma once

#include "framework/product/factory.hpp"

namespace plugin {

using framework::product::copyFixedText;
using framework::product::factoryClass;
using framework::product::FactoryClasses;
using framework::product::factoryClassList;
using framework::product::FactoryInfo;
using framework::product::GlobalFactoryInfo;
using framework::product::PluginPtr;
using framework::product::RegisterClasses;
using framework::product::SetGlobalFactoryInfo;

}  // namespace plugin
