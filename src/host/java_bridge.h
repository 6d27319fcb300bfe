// The Java bridge: host classes by name, their instances, and method calls by name with arguments.
//
//   JavaMethodDef    one method of a host class: name, parameter kinds, static or not, body
//   JavaClassDef     a host class: its name, methods and static object fields
//   JavaBridge       the process-wide class table (define, remove, instantiate, invoke)
//   JavaObject       a new instance of a class by name; Call(method, args)
//   JavaClass        a class by name; CallStatic(method, args), GetStatic(field)
//
// Like the phone's virtual machine, the table belongs to the process, not to a world. Methods are
// chosen by name and exact parameter kinds. A missing class, a missing method, or a body or field
// reader that throws (the host answering with an exception) is an error line and an empty result for
// the caller, never a crash; the line names the argument kinds, never the values, because host calls
// carry credentials, and an exception's text that quotes an argument shows its kind in its place.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/java_value.h"

namespace host {

class JavaObject;

// What a method body receives: the object it was called on (null for a static method) and the arguments.
struct JavaCall {
    const JavaInstance* self;
    std::string_view className;
    std::string_view method;
    const JavaArgs& args;
};

// What a host method throws to answer a call with an exception, as a Java method would.
struct JavaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns the method's string result; a method without one returns "".
using JavaMethodBody = std::function<std::string(const JavaCall& call)>;

struct JavaMethodDef {
    std::string name;
    std::vector<JavaKind> params;
    bool isStatic = false;
    JavaMethodBody body;
};

struct JavaClassDef {
    std::string name;
    std::vector<JavaMethodDef> methods;
    struct StaticObject {
        std::string field;
        std::function<JavaRef()> read;
    };
    std::vector<StaticObject> staticObjects;
};

class JavaBridge {
public:
    // Defines a class; a newer definition of the same name is in force until it is removed. Returns a
    // token for RemoveClass.
    static int DefineClass(JavaClassDef def);
    // Removes the definition made with `token`; an older definition of the name comes back into force.
    static void RemoveClass(std::string_view name, int token);
    static bool HasClass(std::string_view name);

    // A new instance made with no constructor arguments; null with an error line for an unknown class.
    static JavaRef NewInstance(std::string_view className);
    // Calls `method` on `self` (an instance method) or on the class (static, `self` null).
    // `ok` (when given) tells whether a method ran.
    static std::string Invoke(const JavaRef& self, std::string_view className, std::string_view method,
                              const JavaArgs& args, bool* ok);
    // A static object field; null with an error line when there is no such class or field.
    static JavaRef GetStaticObject(std::string_view className, std::string_view field);
};

// An instance of a host class, made by name.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::string_view className);
    explicit JavaObject(JavaRef ref) : ref_(std::move(ref)) {}

    bool valid() const { return ref_ != nullptr; }
    const JavaRef& ref() const { return ref_; }
    // An instance method by name; "" for a method without a result, and on any failure.
    std::string Call(std::string_view method, const JavaArgs& args = {}, bool* ok = nullptr) const;

private:
    JavaRef ref_;
};

// A host class by name, for its static methods and fields.
class JavaClass {
public:
    explicit JavaClass(std::string_view className);

    bool valid() const { return valid_; }
    std::string CallStatic(std::string_view method, const JavaArgs& args = {}, bool* ok = nullptr) const;
    JavaObject GetStatic(std::string_view field) const;

private:
    std::string name_;
    bool valid_;
};

}  // namespace host
