/*
 * Builds and compares error values and captures the stack text a Panic carries. An Error is empty,
 * a pointer to a base text, or a shared node that is not changed once New has built it, so copies
 * share one message and wrapped list. Panic captures its trace while it is constructed, before the
 * stack unwinds.
 */
#include "common/error.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace common {

Error Error::New(std::string message, std::vector<Error> wrapped) {
    Error e;
    e.node_ = std::make_shared<const Node>(Node{std::move(message), std::move(wrapped)});
    return e;
}

std::string Error::message() const {
    if (base_ != nullptr) return base_;
    if (node_ != nullptr) return node_->message;
    return {};
}

const std::vector<Error>& Error::Unwrap() const {
    // One static empty list keeps the returned reference valid when there is no node.
    static const std::vector<Error> none;
    return node_ != nullptr ? node_->wrapped : none;
}

bool Error::Is(const Error& target) const {
    if (ok() || target.ok()) return ok() && target.ok();
    if (SameAs(target)) return true;
    for (const Error& w : Unwrap()) {
        if (w.Is(target)) return true;
    }
    return false;
}

Error Join(std::vector<Error> errors) {
    std::vector<Error> kept;
    for (Error& e : errors) {
        if (e) kept.push_back(std::move(e));
    }
    if (kept.empty()) return {};
    if (kept.size() == 1) return kept.front();
    std::string text;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) text += '\n';
        text += kept[i].message();
    }
    return Error::New(std::move(text), std::move(kept));
}

// Skips two frames, normally CaptureStackTrace and this constructor, so the trace starts at the
// code that raised.
Panic::Panic(std::string message) : message_(std::move(message)), trace_(CaptureStackTrace(2)) {}

namespace {

// "module(mangled+0x1f) [0x...]" -> "module: demangled+0x1f"
std::string describeFrame(const char* raw) {
    std::string line = raw;
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame such as "module(+0x1f)" has no name to demangle and stays as it is.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // Plain C names such as main do not demangle, and the raw line is kept.
    if (status != 0 || demangled == nullptr) return line;
    std::string out =
        line.substr(0, open) + ": " + demangled + line.substr(plus, line.find(')') - plus);
    std::free(demangled);
    return out;
}

}  // namespace

std::string CaptureStackTrace(int skip) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, n);
    if (symbols == nullptr) return {};
    std::string out;
    for (int i = skip; i < n; ++i) {
        if (!out.empty()) out += '\n';
        out += "  ";
        out += describeFrame(symbols[i]);
    }
    // backtrace_symbols returns one allocation, so this single free covers the strings too.
    std::free(symbols);
    return out;
}

}  // namespace common
