// The errors the serializable dictionary reports to its caller, each carrying the caller's mistake.
//
//   ArgumentNullError          a missing argument; ParamName() names it ("key", "dictionary", "array")
//   ArgumentOutOfRangeError    an argument outside its range ("capacity", "index")
//   ArgumentError              an argument that does not fit ("Key already exists: k", "min < 0", ...)
//   KeyNotFoundError           a read of a key that is not there
//   InvalidOperationError      an enumerator used after its dictionary changed
#pragma once

#include <stdexcept>
#include <string>

namespace Scripts {

class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : ArgumentError("Value cannot be null. Parameter name: " + paramName, paramName) {}
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    ArgumentOutOfRangeError(const std::string& paramName, const std::string& message)
        : ArgumentError(message, paramName) {}
};

class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Scripts
