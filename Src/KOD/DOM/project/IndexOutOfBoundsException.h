#pragma once

#include <stdexcept>
#include <string>

// An index getter of the object model was given an index at or past the end of its list.
class IndexOutOfBoundsException : public std::runtime_error {
public:
    explicit IndexOutOfBoundsException(std::string const& text);
    ~IndexOutOfBoundsException() override;
};

// The text the index getters throw it with.
inline char const* const kIndexOutOfBoundsText = "Index Out of Bounds";
