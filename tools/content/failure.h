// The one line that stops a content build: where it happened (usually FILE:LINE) and
// what went wrong. Every fallible step of the pipeline returns a Status or a Result.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pw::content {

struct Failure {
    std::string where;
    std::string problem;

    std::string Line() const { return where.empty() ? problem : where + ": " + problem; }
};

// Nothing on success, the failure otherwise.
using Status = std::optional<Failure>;

template <class T>
class Result {
  public:
    Result(T value) : _value(std::move(value)) {}
    Result(Failure failure) : _value(std::move(failure)) {}

    bool Ok() const { return std::holds_alternative<T>(_value); }
    T& Value() { return std::get<T>(_value); }
    const T& Value() const { return std::get<T>(_value); }
    const Failure& Error() const { return std::get<Failure>(_value); }

  private:
    std::variant<T, Failure> _value;
};

}  // namespace pw::content
