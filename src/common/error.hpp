// Error results shared by every layer.
//
// A fallible operation returns an Error: empty on success, otherwise a message
// plus the chain of errors it wraps. Base errors are constant-initialised
// sentinels whose identity is their text's address, so a caller can test
// `err.Is(ErrInvalidRange)` however deeply the base error was wrapped.
// Declare them `inline` in headers: a plain namespace-scope const is one copy
// per translation unit, and those copies match only where the linker happens
// to merge their texts (sanitizer builds do not).
//
//   inline constinit const common::Error ErrInvalidRange{"param: invalid range"};
//   return common::Errorf("%q: min %v, max %v: %w", name, lo, hi, ErrInvalidRange);
//
// Joined errors (Join) print their texts one per line and match any member.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

class Error {
  public:
    // Success.
    constexpr Error() = default;
    // A base error (sentinel). `text` must outlive every copy: use a literal.
    constexpr explicit Error(const char* text) : base_(text) {}

    // A new error with a message and the errors it wraps (in order).
    static Error New(std::string message, std::vector<Error> wrapped = {});

    bool ok() const { return base_ == nullptr && node_ == nullptr; }
    explicit operator bool() const { return !ok(); }

    // The full text ("" on success).
    std::string message() const;

    // True when this error is `target` or wraps it anywhere down the chain.
    // Base errors compare by identity; other errors by their shared node.
    bool Is(const Error& target) const;

    // The errors directly wrapped by this one (empty for base errors).
    const std::vector<Error>& Unwrap() const;

    bool SameAs(const Error& other) const { return base_ == other.base_ && node_ == other.node_; }

  private:
    struct Node {
        std::string message;
        std::vector<Error> wrapped;
    };

    const char* base_ = nullptr;
    std::shared_ptr<const Node> node_;
};

// Joins several results into one: ok results are dropped; none left gives ok;
// a single one is returned as is; otherwise the texts are joined by newlines.
Error Join(std::vector<Error> errors);

// Raised by MustBuild/MustRegister-style operations and by failed internal
// invariants. Boundary guards catch it (and any other exception) and log it.
class Panic : public std::exception {
  public:
    explicit Panic(std::string message);
    explicit Panic(const Error& err) : Panic(err.message()) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // Stack trace captured where the panic was raised (may be empty).
    const std::string& trace() const noexcept { return trace_; }

  private:
    std::string message_;
    std::string trace_;
};

// Throws Panic when `err` is set.
inline void MustOk(const Error& err) {
    if (err) throw Panic(err);
}

// A value together with an error result, as in `(T, error)`.
template <typename T>
struct Result {
    T value{};
    Error err;

    bool ok() const { return err.ok(); }
};

// Symbolised stack trace of the caller, one frame per line.
std::string CaptureStackTrace(int skip = 1);

}  // namespace common
