// Results of fallible work (reading or decoding a file, opening a device, parsing content,
// a build step of the tools): the value, or one Failure saying where and what went wrong,
// never both. Result is [[nodiscard]], so a failure is never dropped by accident.
//
//   Result<RgbaPixels> Decode(std::string_view bytes);   // return pixels; / return Fail("...");
//   Result<> Open(const Config& config);                 // return {}; on success
//
//   auto pixels = Decode(bytes);
//   if (!pixels) Log::Line(pixels.Error().Line());
//   Use(pixels.Value());
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace pw {

struct Failure {
    std::string where;  // a file, FILE:LINE, an object path; empty when the caller knows
    std::string problem;

    std::string Line() const { return where.empty() ? problem : where + ": " + problem; }
};

inline Failure Fail(std::string problem, std::string where = {}) {
    return Failure{std::move(where), std::move(problem)};
}

template <class T = void>
class [[nodiscard]] Result {
  public:
    Result(T value) : _value(std::move(value)) {}            // NOLINT: a value is a success
    Result(Failure failure) : _value(std::move(failure)) {}  // NOLINT: and a failure is not

    bool Ok() const { return std::holds_alternative<T>(_value); }
    explicit operator bool() const { return Ok(); }
    T& Value() {
        assert(Ok());
        return std::get<T>(_value);
    }
    const T& Value() const {
        assert(Ok());
        return std::get<T>(_value);
    }
    const Failure& Error() const {
        assert(!Ok());
        return std::get<Failure>(_value);
    }

  private:
    std::variant<T, Failure> _value;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : _failure(std::move(failure)), _ok(false) {}  // NOLINT

    bool Ok() const { return _ok; }
    explicit operator bool() const { return _ok; }
    const Failure& Error() const {
        assert(!_ok);
        return _failure;
    }

  private:
    Failure _failure;
    bool _ok = true;
};

}  // namespace pw
