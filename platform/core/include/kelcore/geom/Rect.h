#pragma once

namespace kelcore::geom {

// Four values of a rectangle, in the order its producer gives them.
template <class T>
struct RectT {
    T a {};
    T b {};
    T c {};
    T d {};
};

}  // namespace kelcore::geom
