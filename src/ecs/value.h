// Value: the entity framework's dynamic value — empty, or one of Int32, Single, Double, Int64, Boolean,
// String, or a shared object.
//
//   Value                 the value; kind(), KindName(), ToString(), equality
//   ValueObject           base of the objects a Value may hold (script tables, engine handles ...)
//   FormatError           a text that does not parse as the kind asked for
//   CastError             a value of another kind than the one asked for
//   ValueCast<T>(v)       the payload as T (a kind's C++ type, Value, or a shared object type)
//   Parse...              text to number or boolean, as the typed getters read values
//   Format(text, args)    "{0}"-style formatting shared by every logger and message
//
// Text forms read back to the same value: integers in decimal, floats in their shortest round-trip
// form with '.', booleans "True" and "False".
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace GameMain::ECS {

enum class ValueKind : uint8_t { Empty, Int32, Single, Double, Int64, Boolean, String, Object };

class ValueObject {
public:
    virtual ~ValueObject() = default;
    // The kind name of a value holding this object, as logs and storage print it.
    virtual std::string ClassName() const = 0;
    virtual std::string ToString() const { return ClassName(); }
    // Identity by default.
    virtual bool Equals(const ValueObject& other) const { return this == &other; }
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value {
public:
    Value() = default;
    Value(int32_t v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(int64_t v) : data_(v) {}
    Value(long long v) : data_(static_cast<int64_t>(v)) {}
    Value(bool v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}  // not a Boolean
    Value(std::shared_ptr<ValueObject> v) {
        if (v) data_ = std::move(v);
    }

    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;
    // A write of the kind already held (the usual property write) assigns the payload in place.
    Value& operator=(const Value& o) {
        if (data_.index() == o.data_.index()) {
            switch (o.kind()) {
                case ValueKind::Empty: return *this;
                case ValueKind::Int32: *std::get_if<int32_t>(&data_) = *std::get_if<int32_t>(&o.data_); return *this;
                case ValueKind::Single: *std::get_if<float>(&data_) = *std::get_if<float>(&o.data_); return *this;
                case ValueKind::Double: *std::get_if<double>(&data_) = *std::get_if<double>(&o.data_); return *this;
                case ValueKind::Int64: *std::get_if<int64_t>(&data_) = *std::get_if<int64_t>(&o.data_); return *this;
                case ValueKind::Boolean: *std::get_if<bool>(&data_) = *std::get_if<bool>(&o.data_); return *this;
                default: break;
            }
        }
        data_ = o.data_;
        return *this;
    }

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool empty() const { return kind() == ValueKind::Empty; }
    // "Int32", "Single", "Double", "Int64", "Boolean", "String", the object's class name; "" when empty.
    std::string KindName() const;
    std::string ToString() const;

    // The payload when the kind matches; CastError otherwise.
    int32_t AsInt32() const { return As<int32_t>("Int32"); }
    float AsSingle() const { return As<float>("Single"); }
    double AsDouble() const { return As<double>("Double"); }
    int64_t AsInt64() const { return As<int64_t>("Int64"); }
    bool AsBoolean() const { return As<bool>("Boolean"); }
    const std::string& AsString() const { return As<std::string>("String"); }
    const std::shared_ptr<ValueObject>& AsObject() const { return As<std::shared_ptr<ValueObject>>("Object"); }
    template <class T>
    std::shared_ptr<T> AsObjectOf() const {
        auto* o = std::get_if<std::shared_ptr<ValueObject>>(&data_);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }

    // Same kind and equal payload (objects by ValueObject::Equals); an Int32 1 is not an Int64 1.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    template <class T>
    const T& As(const char* wanted) const {
        if (auto* p = std::get_if<T>(&data_)) return *p;
        throw CastError("Specified cast is not valid: a " + (empty() ? std::string("empty value") : KindName()) +
                        " is not a " + wanted);
    }

    std::variant<std::monostate, int32_t, float, double, int64_t, bool, std::string, std::shared_ptr<ValueObject>>
        data_;
};

using ValueList = std::vector<Value>;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The payload as T, for typed reads (GetValueT, CallT): the kind must be T's own, or CastError.
// T is int32_t, float, double, int64_t, bool, std::string, Value, or std::shared_ptr of an object type.
template <class T>
T ValueCast(const Value& v) {
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return v.AsInt32();
    } else if constexpr (std::is_same_v<T, float>) {
        return v.AsSingle();
    } else if constexpr (std::is_same_v<T, double>) {
        return v.AsDouble();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return v.AsInt64();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.AsBoolean();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.AsString();
    } else {
        static_assert(IsSharedPtr<T>::value, "ValueCast: not a value kind");
        if (v.empty()) return nullptr;
        auto object = v.template AsObjectOf<typename T::element_type>();
        if (!object) throw CastError("Specified cast is not valid: a " + v.KindName() + " is not the object asked for");
        return object;
    }
}

// The kind names, for kinds that are not objects.
const char* KindName(ValueKind kind);

// Text to values, as the typed getters read them. Leading and trailing white space is allowed;
// anything else that is not the kind's form throws FormatError (integers out of range too).
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBoolean(std::string_view text);  // "True" / "False", any case

// Shortest text that reads back to the same number.
std::string SingleToString(float v);
std::string DoubleToString(double v);

// "{0} of {1}" with the arguments' text forms; "{{" and "}}" are literal braces; a placeholder whose
// argument is missing stays as written; arguments no placeholder names are left out.
std::string Format(std::string_view format, const ValueList& args);
void FormatTo(std::string& out, std::string_view format, const ValueList& args);

}  // namespace GameMain::ECS
