// Start-up registration of the product: runs once while the library loads;
// every exported entry waits for it first.
#pragma once

namespace module {

void waitForStartup() noexcept;

}  // namespace module
