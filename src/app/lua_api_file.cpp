/*
 * Reads the class registry and the tables reachable from the Lua globals and writes them out as
 * one annotated Lua text. Classes come from the registry: their member names are the keys of the
 * Lua tables behind registry references, and their types come from the signatures recorded beside
 * them. Constant tables are found by walking the globals and recognised by their metatable.
 * LuaApiText gathers both first, writes the namespace tables, then the classes, then the
 * constants; the helpers append to one string and leave the Lua stack at the height they found it.
 */
#include "app/lua_api_file.h"

#include <lauxlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "luabind/registry.h"
#include "luabind/signature.h"

namespace app {
namespace {

// True when the text can stand bare after a dot or as a table key. "speed" passes; "2d", "b c",
// the empty text and the keyword "end" do not, and callers then write the name as a quoted key.
bool IsIdentifier(const std::string& s) {
    static const std::set<std::string> kKeywords = {
        "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
        "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return !kKeywords.count(s);
}

// A Lua string literal of the text.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned, bytes from 0x80 up, as in UTF-8 text, stay out of the control range below
    // and are copied unchanged; as negative chars they would count as less than 0x20.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\" + std::to_string(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Splits at each dot and never returns an empty list: "A.B.C" gives A, B and C, and a name without
// a dot gives itself.
std::vector<std::string> Segments(const std::string& dotted) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t dot; (dot = dotted.find('.', start)) != std::string::npos; start = dot + 1)
        out.push_back(dotted.substr(start, dot - start));
    out.push_back(dotted.substr(start));
    return out;
}

// The expression that names a dotted path: A.B.C, or A["b c"] where a segment is no identifier.
std::string PathExpression(const std::string& dotted) {
    std::string out;
    for (const std::string& s : Segments(dotted)) {
        // The first segment has no table before it to index, so an odd one goes through _G: "My
        // Game.Unit" becomes _G["My Game"].Unit.
        if (out.empty())
            out = IsIdentifier(s) ? s : "_G[" + Quoted(s) + "]";
        else
            out += IsIdentifier(s) ? "." + s : "[" + Quoted(s) + "]";
    }
    return out;
}

// The string keys of the table behind a registry reference, sorted.
std::vector<std::string> Keys(lua_State* L, int ref) {
    std::vector<std::string> keys;
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return keys;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // Only true string keys are read. lua_tostring turns a number key into a string in
            // place, which would confuse the next lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) keys.emplace_back(lua_tostring(L, -2));
            // Drops the value and keeps the key, from which lua_next goes on.
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    // Lua gives table keys in no fixed order; sorting makes the written text repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The value under `key` of the table behind `ref` is a function (not nil, not data).
bool HoldsFunction(lua_State* L, int ref, const std::string& key) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    // Unlike the raw walk in Keys, lua_getfield honours an __index metamethod. The reference must
    // lead to a value that can be indexed.
    lua_getfield(L, -1, key.c_str());
    const bool function = lua_isfunction(L, -1);
    lua_pop(L, 2);
    return function;
}

// The same function under `key` in both tables: a member the class inherited.
bool SameEntry(lua_State* L, int ref, int parentRef, const std::string& key) {
    if (parentRef == LUA_NOREF || parentRef == LUA_REFNIL) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_getfield(L, -1, key.c_str());
    lua_rawgeti(L, LUA_REGISTRYINDEX, parentRef);
    lua_getfield(L, -1, key.c_str());
    // The stack now holds the class's table, its entry, the parent's table and the parent's entry,
    // so -3 is the class's entry and -1 the parent's. A name the parent lacks is nil and does not
    // count as inherited; an override is a different function and compares unequal.
    const bool same = !lua_isnil(L, -1) && lua_rawequal(L, -1, -3);
    lua_pop(L, 4);
    return same;
}

// The language server's name of a bound type: its Lua type, a bound class's name, `T[]`, `T?`.
std::string LuaType(const luabind::Registry* registry, const luabind::TypeDesc* type) {
    using Shape = luabind::TypeDesc::Shape;
    if (!type) return "any";
    // The question mark must stay with the element: a sequence of optional integers becomes
    // (integer?)[], while plain integers become integer[].
    if (type->shape == Shape::Sequence) {
        std::string element = LuaType(registry, type->element);
        return (element.back() == '?' ? "(" + element + ")" : element) + "[]";
    }
    // "any" already admits nil, and a type that ends in a question mark does not get a second one.
    if (type->shape == Shape::Optional) {
        std::string element = LuaType(registry, type->element);
        return element == "any" || element.back() == '?' ? element : element + "?";
    }
    if (type->boundClass) {
        // A class missing from the registry has no name to print, so it falls back to "any".
        const luabind::ClassInfo* cls = registry ? registry->Find(type->boundClass) : nullptr;
        if (!cls) return "any";
        return type->nullable ? cls->name + "?" : cls->name;
    }
    const std::string name = type->name ? type->name : "";
    static const std::set<std::string> kLuaNames = {"integer", "number",   "boolean",
                                                    "string",  "function", "table"};
    if (kLuaNames.count(name)) return name;
    // Sized integer names such as "int32" or "uint8" all become Lua's integer.
    if (name.rfind("int", 0) == 0 || name.rfind("uint", 0) == 0) return "integer";
    return "any";
}

// The C++ types bound under `name` on the class or the nearest base that binds it; null for a raw
// function, whose types the bridge does not know.
using TypesTable = std::unordered_map<std::string, std::vector<const luabind::Signature*>>;
// The member pointer selects which table of types is searched, so methods and statics share this
// lookup. The result points into the class's own table and is not a copy.
const std::vector<const luabind::Signature*>* FindSignatures(const luabind::ClassInfo& cls,
                                                             TypesTable luabind::MemberTypes::*table,
                                                             const std::string& name) {
    // Starting at the class itself lets its own binding hide one of the same name in a base.
    for (const luabind::ClassInfo* c = &cls; c; c = c->parent) {
        auto it = (c->types.*table).find(name);
        if (it != (c->types.*table).end()) return &it->second;
    }
    return nullptr;
}

using PropertyTable = std::unordered_map<std::string, const luabind::TypeDesc*>;
const luabind::TypeDesc* FindProperty(const luabind::ClassInfo& cls,
                                      PropertyTable luabind::MemberTypes::*table, const std::string& name) {
    for (const luabind::ClassInfo* c = &cls; c; c = c->parent) {
        auto it = (c->types.*table).find(name);
        if (it != (c->types.*table).end()) return it->second;
    }
    return nullptr;
}

// Takes a position from zero and counts from one in the text: 0 gives arg1.
std::string ParamName(size_t i) {
    return "arg" + std::to_string(i + 1);
}

// "fun(self: C, arg1: T): R" for the overloads after the first.
std::string FunType(const luabind::Registry* registry, const luabind::Signature& s, const std::string& self) {
    std::string out = "fun(";
    if (!self.empty()) out += "self: " + self;
    for (size_t i = 0; i < s.paramCount; ++i)
        out += (i || !self.empty() ? ", " : "") + ParamName(i) + ": " + LuaType(registry, s.params[i]);
    out += ")";
    // A void result is left out, so the type ends at the closing parenthesis.
    if (s.result && s.result->shape != luabind::TypeDesc::Shape::Void)
        out += ": " + LuaType(registry, s.result);
    return out;
}

// Writes the annotations and then an empty function for them to describe. The first signature
// supplies the parameters and the result; each further one becomes an overload line. With one
// integer parameter and no result, method Move of Unit gives "---@param arg1 integer" and
// "function Unit:Move(arg1) end".
void WriteFunction(std::string& out, const luabind::Registry* registry, const luabind::ClassInfo& cls,
                   const std::string& owner, const std::string& name, bool method,
                   const std::vector<const luabind::Signature*>* signatures) {
    // Kept when no signature is recorded, so the function accepts any arguments.
    std::string params = "...";
    if (!signatures || signatures->empty()) {
        out += "---@param ... any\n---@return any\n";
    } else {
        const luabind::Signature& first = *signatures->front();
        params.clear();
        for (size_t i = 0; i < first.paramCount; ++i) {
            out += "---@param " + ParamName(i) + " " + LuaType(registry, first.params[i]) + "\n";
            params += (i ? ", " : "") + ParamName(i);
        }
        if (first.result && first.result->shape != luabind::TypeDesc::Shape::Void)
            out += "---@return " + LuaType(registry, first.result) + "\n";
        for (size_t i = 1; i < signatures->size(); ++i)
            out += "---@overload " + FunType(registry, *(*signatures)[i], method ? cls.name : "") + "\n";
    }
    // The colon form declares self by itself. A name that is no identifier needs an assignment to
    // a quoted key, where self has to be spelled out: Unit["end"] = function(self, arg1) end.
    if (IsIdentifier(name))
        out += "function " + owner + (method ? ":" : ".") + name + "(" + params + ") end\n";
    else
        out += owner + "[" + Quoted(name) + "] = function(" + (method ? "self" : "") +
               (method && !params.empty() ? ", " : "") + params + ") end\n";
}

// Writes the class line and its fields directly above the table assignment, because the language
// server ties annotations to the statement that follows them. The functions come after it, as they
// are stored in that table.
void WriteClass(lua_State* L, const luabind::Registry* registry, const luabind::ClassInfo& cls,
                std::string& out) {
    using luabind::MemberTypes;
    const luabind::ClassInfo* parent = cls.parent;
    const std::string owner = PathExpression(cls.name);
    out += "\n---@class " + cls.name + (parent ? " : " + parent->name : std::string()) + "\n";
    for (const std::string& p : Keys(L, cls.getters)) {
        // An inherited getter is already listed under the parent; one the class replaced is
        // written again.
        if (parent && SameEntry(L, cls.getters, parent->getters, p)) continue;
        out += "---@field " + p + " " + LuaType(registry, FindProperty(cls, &MemberTypes::properties, p)) +
               (HoldsFunction(L, cls.setters, p) ? "" : " read-only") + "\n";
    }
    for (const std::string& p : Keys(L, cls.staticGetters))
        out += "---@field " + p + " " +
               LuaType(registry, FindProperty(cls, &MemberTypes::staticProperties, p)) + " static" +
               (HoldsFunction(L, cls.staticSetters, p) ? "" : ", read-only") + "\n";
    out += owner + " = {}\n";
    for (const std::string& m : Keys(L, cls.methods)) {
        // Names starting with two underscores, such as __index, are metamethods and not calls for
        // a script author.
        if (m.rfind("__", 0) == 0 || (parent && SameEntry(L, cls.methods, parent->methods, m))) continue;
        WriteFunction(out, registry, cls, owner, m, true, FindSignatures(cls, &MemberTypes::methods, m));
    }
    for (const std::string& f : Keys(L, cls.classTable))
        if (HoldsFunction(L, cls.classTable, f) && f.rfind("__", 0) != 0)
            WriteFunction(out, registry, cls, owner, f, false, FindSignatures(cls, &MemberTypes::statics, f));
}

using ConstantTables = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// A constant table (luabind/constants.h) at `index`: its metatable names it ("__metatable"), iterates
// its values ("__pairs") and holds them ("__index"). False for any other table.
bool ReadConstants(lua_State* L, int index, ConstantTables& out) {
    // The checks below may stop after one, two or three pushes; resetting to this height clears
    // them in every case.
    const int top = lua_gettop(L);
    bool found = false;
    if (lua_getmetatable(L, index)) {
        const int meta = top + 1;
        // Each lua_getfield pushes one value even when it is nil, so the name lies at meta + 1,
        // __pairs at meta + 2 and __index at meta + 3. The order of the three tests fixes these
        // slots.
        if (lua_getfield(L, meta, "__metatable") == LUA_TSTRING &&
            lua_getfield(L, meta, "__pairs") != LUA_TNIL && lua_getfield(L, meta, "__index") == LUA_TTABLE) {
            auto& values = out[lua_tostring(L, meta + 1)];
            const int table = meta + 3;
            lua_pushnil(L);
            while (lua_next(L, table)) {
                if (lua_type(L, -2) == LUA_TSTRING) {
                    std::string literal;
                    // Integers are tested before numbers because they are numbers too: 1 must come
                    // out as 1, not 1.000000.
                    if (lua_isinteger(L, -1))
                        literal = std::to_string(lua_tointeger(L, -1));
                    else if (lua_type(L, -1) == LUA_TNUMBER)
                        literal = std::to_string(lua_tonumber(L, -1));
                    else if (lua_type(L, -1) == LUA_TSTRING)
                        literal = Quoted(lua_tostring(L, -1));
                    else if (lua_isboolean(L, -1))
                        literal = lua_toboolean(L, -1) ? "true" : "false";
                    // Values of other kinds, such as tables and functions, leave the literal empty
                    // and are skipped.
                    if (!literal.empty()) values.emplace_back(lua_tostring(L, -2), literal);
                }
                lua_pop(L, 1);
            }
            std::sort(values.begin(), values.end());
            found = true;
        }
    }
    lua_settop(L, top);
    return found;
}

// Every constant table in the table on top of the stack and in the tables below it.
void FindConstants(lua_State* L, std::set<const void*>& seen, int depth, ConstantTables& out) {
    const int table = lua_gettop(L);
    // The globals contain themselves as _G, so without the set of visited tables the walk would
    // circle. The depth limit, with the globals at 0, also bounds the Lua stack used by the
    // recursion.
    if (depth > 8 || !seen.insert(lua_topointer(L, table)).second) return;
    lua_pushnil(L);
    while (lua_next(L, table)) {
        // A recognised constant table is not searched further; only other tables are entered.
        if (lua_type(L, table + 1) == LUA_TSTRING && lua_istable(L, table + 2) &&
            !ReadConstants(L, table + 2, out))
            FindConstants(L, seen, depth + 1, out);
        lua_settop(L, table + 1);  // the key, for lua_next
    }
}

}  // namespace

std::string LuaApiText(lua_State* L) {
    std::string out =
        "---@meta\n"
        "-- The classes, enumerations and functions the runtime binds for the scripts, written by\n"
        "-- `quillabent --lua-api`. Parameters are named by position; `any` where the bridge has no\n"
        "-- type (hand-written functions, values of any type).\n";
    std::vector<const luabind::ClassInfo*> classes;
    luabind::Registry* registry = luabind::RegistryOf(L);
    // A state without a registry gives a text with no classes, though constants are still listed.
    if (registry) registry->ForEachClass([&](const luabind::ClassInfo& c) { classes.push_back(&c); });
    std::sort(classes.begin(), classes.end(),
              [](const luabind::ClassInfo* a, const luabind::ClassInfo* b) { return a->name < b->name; });

    ConstantTables constants;
    std::set<const void*> seen;
    lua_pushglobaltable(L);
    FindConstants(L, seen, 0, constants);
    lua_pop(L, 1);

    // The namespaces the names live in, before anything is put in them.
    std::set<std::string> named, namespaces;
    for (const auto* c : classes) named.insert(c->name);
    for (const auto& [name, values] : constants) named.insert(name);
    // For "A.B.C" the prefixes are A and A.B; each becomes a namespace unless a class or constant
    // table bears that name and writes its own table.
    for (const std::string& name : named) {
        std::vector<std::string> segments = Segments(name);
        std::string prefix;
        for (size_t i = 0; i + 1 < segments.size(); ++i) {
            prefix += (i ? "." : "") + segments[i];
            if (!named.count(prefix)) namespaces.insert(prefix);
        }
    }
    if (!namespaces.empty()) out += "\n";
    // The set is sorted, and a prefix sorts before the longer names it begins, so A is created
    // before A.B.
    for (const std::string& ns : namespaces) out += PathExpression(ns) + " = {}\n";

    for (const auto* c : classes) WriteClass(L, registry, *c, out);
    // A table Game.Color with Red as 1 is written as "Game.Color = {", then "Red = 1," and the
    // closing brace.
    for (const auto& [name, values] : constants) {
        out += "\n---@enum " + name + "\n" + PathExpression(name) + " = {\n";
        for (const auto& [member, literal] : values)
            out += "    " + (IsIdentifier(member) ? member : "[" + Quoted(member) + "]") + " = " + literal +
                   ",\n";
        out += "}\n";
    }
    return out;
}

bool WriteLuaApi(lua_State* L, const std::string& file, std::string& error) {
    // The text is complete before the file is opened and its old content cut off.
    const std::string text = LuaApiText(L);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        error = "the Lua API file '" + file + "' cannot be written";
        return false;
    }
    return true;
}

}  // namespace app
