// The problem a Result reports, as text for a test to compare: empty when it succeeded.
#pragma once

#include <string>

#include "platform/core/result.h"

namespace pw::test {

template <class T>
std::string ProblemOf(const Result<T>& result) {
    return result ? std::string() : result.Error().problem;
}

}  // namespace pw::test
