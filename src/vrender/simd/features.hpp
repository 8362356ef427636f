// Processor features that decide which pixel kernels run.
#pragma once

#include <string>

namespace vrender::simd {

struct Features {
    bool HasSSE = false;
    bool HasSSE2 = false;
    bool HasSSE3 = false;
    bool HasSSSE3 = false;
    bool HasSSE41 = false;
    bool HasAVX = false;
    bool HasAVX2 = false;
    bool HasAVX512 = false;
    bool HasNEON = false;
    // Use the plain scalar kernels whatever the processor offers.
    bool ForceGeneric = false;
    std::string Architecture;
};

// The features of this processor, detected once; ForceGeneric as last set.
Features DetectFeatures();

// Asks for the generic kernels. Takes effect only before the first kernel
// call of the process, which fixes the choice for good.
void SetForceGeneric(bool on);

}  // namespace vrender::simd
