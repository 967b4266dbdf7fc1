/*
 * Passes the text to std::runtime_error, whose what() returns it.
 */
#include "DOM/project/IndexOutOfBoundsException.h"

IndexOutOfBoundsException::IndexOutOfBoundsException(std::string const& text) : std::runtime_error(text) {}

IndexOutOfBoundsException::~IndexOutOfBoundsException() = default;
