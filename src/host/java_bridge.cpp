/*
 * Maps class names to definitions in one table for the whole process, and calls methods and reads
 * static fields through it. JavaObject and JavaClass are thin front ends that pass a name, and for
 * objects a reference, to JavaBridge. Invoke and GetStaticObject find their function under the
 * table's mutex, copy it, and run it after the lock is released. An instance carries just its
 * class name and id, so each call looks the definition up again and meets whichever one is then in
 * force.
 */
#include "host/java_bridge.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/log.h"

namespace host {
namespace {

struct ClassEntry {
    JavaClassDef def;
    int token;
};

// Per name a stack of definitions: the newest is in force, and removing it brings back the one before
// (a second world's host ending must not leave the first world's host without its class).
struct ClassTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<ClassEntry>> classes;
    // One counter serves all names, so a token belongs to a single definition.
    int nextToken = 1;

    // The caller must hold the mutex for as long as it uses the pointer: defining or removing a
    // class can move or destroy the definition.
    const JavaClassDef* Find(std::string_view name) const {
        auto it = classes.find(std::string(name));
        return it == classes.end() || it->second.empty() ? nullptr : &it->second.back().def;
    }
};

ClassTable& Table() {
    // Built on first use, so the table is ready even for a call from another file's static
    // initialiser.
    static ClassTable table;
    return table;
}

// Atomic because NewInstance takes its number outside the table's lock.
std::atomic<uint64_t> gNextInstanceId{1};

// Nothing is converted: an Int argument does not fit a Float parameter, and an empty list fits
// only a method without parameters.
bool SameKinds(const std::vector<JavaKind>& params, const JavaArgs& args) {
    if (params.size() != args.size()) return false;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i] != args[i].kind()) return false;
    return true;
}

// An exception's text as a log line may show it: every string or byte-array argument it quotes (of
// four characters or more; shorter ones are not secrets and would blot out ordinary words) appears as
// its kind.
std::string WithoutArgumentValues(std::string text, const JavaArgs& args) {
    for (const JavaArg& a : args) {
        std::string value;
        if (a.kind() == JavaKind::String)
            value = std::string(a.str());
        else if (a.kind() == JavaKind::Bytes)
            value.assign(a.bytes().begin(), a.bytes().end());
        if (value.size() < 4) continue;
        const std::string kind = std::string("<") + JavaKindName(a.kind()) + ">";
        // The search goes on behind the inserted kind. An argument "String" becomes "<String>",
        // which contains the value again and would otherwise be replaced without end.
        for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + kind.size()))
            text.replace(at, value.size(), kind);
    }
    return text;
}

}  // namespace

int JavaBridge::DefineClass(JavaClassDef def) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    int token = t.nextToken++;
    // Copied out first, because `def` is moved away while the name is still needed as the map key.
    std::string name = def.name;
    t.classes[name].push_back(ClassEntry{std::move(def), token});
    return token;
}

void JavaBridge::RemoveClass(std::string_view name, int token) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(std::string(name));
    if (it == t.classes.end()) return;
    // Matching by token lets definitions go in any order. With tokens 1 and 2 stacked, removing 1
    // leaves 2 in force, and removing 2 brings 1 back; an unknown token changes nothing.
    std::erase_if(it->second, [token](const ClassEntry& e) { return e.token == token; });
    if (it->second.empty()) t.classes.erase(it);
}

bool JavaBridge::HasClass(std::string_view name) {
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.Find(name) != nullptr;
}

JavaRef JavaBridge::NewInstance(std::string_view className) {
    // The lock is released again when HasClass returns. If the class is removed later, the
    // instance stays usable as a reference and Invoke reports the missing class.
    if (!HasClass(className)) {
        engine::Log::Error("[JavaBridge] class not found: " + std::string(className));
        return nullptr;
    }
    auto instance = std::make_shared<JavaInstance>();
    instance->className = std::string(className);
    instance->id = gNextInstanceId++;
    return instance;
}

std::string JavaBridge::Invoke(const JavaRef& self, std::string_view className, std::string_view method,
                               const JavaArgs& args, bool* ok) {
    // Cleared up front so that every early return counts as a failure. It turns true only after
    // the body has returned, which lets a caller tell an empty result from an error.
    if (ok) *ok = false;
    bool isStatic = self == nullptr;
    JavaMethodBody body;
    {
        ClassTable& t = Table();
        std::lock_guard lock(t.mutex);
        const JavaClassDef* def = t.Find(className);
        if (!def) {
            engine::Log::Error("[JavaBridge] class not found: " + std::string(className));
            return {};
        }
        // Remembers that the name exists, so the log can tell wrong argument kinds or a static
        // mix-up from an unknown method.
        bool named = false;
        for (const JavaMethodDef& m : def->methods) {
            if (m.name != method) continue;
            named = true;
            if (m.isStatic == isStatic && SameKinds(m.params, args)) {
                // The copy keeps the body alive even if its class is removed while it runs. The
                // first matching method wins.
                body = m.body;
                break;
            }
        }
        // A matching method defined without a body also ends up here, since calling an empty
        // std::function would throw.
        if (!body) {
            std::string what = std::string(className) + "." + std::string(method);
            if (named)
                engine::Log::Error("[JavaBridge] no " + std::string(isStatic ? "static" : "instance") +
                                   " method " + what + JavaSignature(args));
            else
                engine::Log::Error("[JavaBridge] no method " + std::string(method) + " in class " +
                                   std::string(className));
            return {};
        }
    }
    // The body runs outside the lock: it may call the bridge itself.
    try {
        // JavaCall holds views and a reference to the caller's data, so a body that wants to keep
        // any of it must make copies.
        std::string result = body(JavaCall{self.get(), className, method, args});
        if (ok) *ok = true;
        return result;
    } catch (const std::exception& e) {
        engine::Log::Error("[JavaBridge] " + std::string(className) + "." + std::string(method) +
                           " threw: " + WithoutArgumentValues(e.what(), args));
    } catch (...) {
        engine::Log::Error("[JavaBridge] " + std::string(className) + "." + std::string(method) + " threw");
    }
    return {};
}

JavaRef JavaBridge::GetStaticObject(std::string_view className, std::string_view field) {
    std::function<JavaRef()> read;
    {
        ClassTable& t = Table();
        std::lock_guard lock(t.mutex);
        const JavaClassDef* def = t.Find(className);
        if (!def) {
            engine::Log::Error("[JavaBridge] class not found: " + std::string(className));
            return nullptr;
        }
        // There is no break, so of two fields with the same name the later one is read, unlike
        // methods.
        for (const auto& f : def->staticObjects)
            if (f.field == field) read = f.read;
    }
    if (!read) {
        engine::Log::Error("[JavaBridge] no static field " + std::string(field) + " in class " +
                           std::string(className));
        return nullptr;
    }
    try {
        return read();
    } catch (const std::exception& e) {
        engine::Log::Error("[JavaBridge] reading " + std::string(className) + "." + std::string(field) +
                           " threw: " + e.what());
    } catch (...) {
        engine::Log::Error("[JavaBridge] reading " + std::string(className) + "." + std::string(field) +
                           " threw");
    }
    return nullptr;
}

JavaObject::JavaObject(std::string_view className) : ref_(JavaBridge::NewInstance(className)) {}

std::string JavaObject::Call(std::string_view method, const JavaArgs& args, bool* ok) const {
    if (!ref_) {
        if (ok) *ok = false;
        engine::Log::Error("[JavaBridge] call of " + std::string(method) + " on a null object");
        return {};
    }
    return JavaBridge::Invoke(ref_, ref_->className, method, args, ok);
}

// `valid_` is a snapshot from construction. CallStatic and GetStatic do not consult it, so a class
// defined later can still be used through this object.
JavaClass::JavaClass(std::string_view className) : name_(className), valid_(JavaBridge::HasClass(className)) {
    if (!valid_) engine::Log::Error("[JavaBridge] class not found: " + name_);
}

std::string JavaClass::CallStatic(std::string_view method, const JavaArgs& args, bool* ok) const {
    return JavaBridge::Invoke(nullptr, name_, method, args, ok);
}

JavaObject JavaClass::GetStatic(std::string_view field) const {
    // A field that cannot be read gives an object with a null reference; calling it logs an error
    // and returns "".
    return JavaObject(JavaBridge::GetStaticObject(name_, field));
}

}  // namespace host
