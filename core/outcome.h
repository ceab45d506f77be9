#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tilvane::core {

// The reason a step refuses its input, in one line. Converts to the Outcome of any step, so a
// step returns `Refusal{"..."}` whatever it would have given.
struct Refusal {
    std::string reason;
};

// What a step the input can refuse gives back: its value, or the one-line reason it was refused,
// never both. `Outcome<>` is a step with no value of its own. The one shape in which a refusal
// travels, from a picture's reader to the message the user reads.
template <typename T = std::monostate> class [[nodiscard]] Outcome {
  public:
    // Ok, with a value made new: nothing for a step with no value of its own.
    Outcome() requires std::default_initializable<T> : value_(T{}) {}
    Outcome(T value) : value_(std::move(value)) {}
    Outcome(Refusal refusal) : reason_(std::move(refusal.reason)) {}

    [[nodiscard]] bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    // The value; only of an outcome that is Ok.
    [[nodiscard]] T& operator*() & { return *value_; }
    [[nodiscard]] const T& operator*() const& { return *value_; }
    [[nodiscard]] T&& operator*() && { return *std::move(value_); }
    [[nodiscard]] T* operator->() { return &*value_; }
    [[nodiscard]] const T* operator->() const { return &*value_; }
    // The value, or `otherwise` for an outcome that was refused, its reason left unsaid.
    [[nodiscard]] T ValueOr(T otherwise) && { return value_ ? *std::move(value_) : otherwise; }
    // Why it was refused; empty for an outcome that is Ok.
    [[nodiscard]] const std::string& Reason() const { return reason_; }

  private:
    std::optional<T> value_;
    std::string reason_;
};

} // namespace tilvane::core
