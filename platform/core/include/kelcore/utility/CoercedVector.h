#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace kelcore::utility {

// A std::vector that callers can build from a std::vector or a brace list and pass wherever a
// std::vector<T> const& is expected.
template <class T>
class CoercedVector : public std::vector<T> {
public:
    using std::vector<T>::vector;
    CoercedVector() = default;
    CoercedVector(std::vector<T> const& values) : std::vector<T>(values) {}
    CoercedVector(std::vector<T>&& values) noexcept : std::vector<T>(std::move(values)) {}

    std::vector<T> const& AsVector() const noexcept { return *this; }
};

}  // namespace kelcore::utility
