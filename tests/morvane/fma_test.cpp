// The audio path is bit-exact, so its machine code must contain no
// fused multiply-add: inspect the built libraries' disassembly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string disassemble(const char* path) {
    std::string text;
    const std::string command = std::string("objdump -d --no-show-raw-insn '") + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST(AudioPathCode, HasNoFusedMultiplyAdd) {
    for (const char* library : {MORVANE_DSP_LIBRARY, MORVANE_EFFECT_LIBRARY}) {
        const std::string code = disassemble(library);
        ASSERT_NE(code.find("mulsd"), std::string::npos) << "no code read from " << library;
        for (const char* fused : {"vfmadd", "vfmsub", "vfnmadd", "vfnmsub", "vfmaddsub"}) {
            EXPECT_EQ(code.find(fused), std::string::npos) << fused << " in " << library;
        }
    }
    // The AVX2 kernels were looked at too.
    EXPECT_NE(disassemble(MORVANE_DSP_LIBRARY).find("vcvtpd2ps"), std::string::npos);
}

}  // namespace
