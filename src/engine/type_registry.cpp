/*
 * Keeps one process-wide table of component types by name and converts their fields between C++
 * values and JSON. Registration fills the table; callers then look up a type, pick a field and
 * call its read, write or copy function, which lead to the FieldCodec and FieldCopy bodies below.
 * A Read or Copy that fails returns false with a message in error and leaves the destination as it
 * was. The direct copies repeat the rules and error texts of the matching readers, so a change to
 * a reader has to be carried over to its copy. Nothing here takes a lock, so registration must not
 * overlap with lookups on other threads.
 */
#include "engine/type_registry.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The table is a local static, built on first use, so a registration cannot run before it exists.
// std::less<> lets find() take a string_view without building a string. A std::map never moves its
// nodes, which is why the Entry references held by builders stay valid while more types are added.
std::map<std::string, TypeRegistry::Entry, std::less<>>& Entries() {
    static std::map<std::string, TypeRegistry::Entry, std::less<>> entries;
    return entries;
}

// The library's own word for the JSON kind, used in the error texts. Integers and fractions are
// both "number", so 1.5 given to an int field reports "expected a 32-bit integer, found number".
std::string KindOf(const json& j) {
    return j.type_name();
}

// A float field holds what the number holds; a larger one would become infinity, which cannot be
// written out again (a copy of the object would fail).
bool FitsFloat(const json& number) {
    // The comparison is made in double, before any narrowing: 1e39 is refused because the largest
    // float is about 3.4e38, while 1e-50 passes and becomes 0. The caller must have checked
    // is_number() first, since get<double>() throws on a string.
    return std::fabs(number.get<double>()) <= std::numeric_limits<float>::max();
}
const char* const kOutsideFloat = "a number outside the range of a float";

// Fills out[0] up to the array's size and leaves later elements alone, so a caller that allows a
// shorter array presets the defaults. out must have room for maxCount floats. Elements before a
// bad one are already written when this returns false, so callers pass a local array and assign
// the real value only on success.
bool ReadFloats(const json& in, float* out, size_t minCount, size_t maxCount, std::string& error) {
    if (!in.is_array() || in.size() < minCount || in.size() > maxCount) {
        error = "expected an array of " + std::to_string(minCount) +
                (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
                KindOf(in);
        return false;
    }
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) {
            error = "element " + std::to_string(i) + " is " + KindOf(in[i]) + ", not a number";
            return false;
        }
        if (!FitsFloat(in[i])) {
            error = "element " + std::to_string(i) + " is " + kOutsideFloat;
            return false;
        }
        out[i] = in[i].get<float>();
    }
    return true;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; both cases of letter are
// accepted, so 'b' and 'B' give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The pointer leads into the fields vector, so adding another field to this entry may invalidate
// it.
const TypeRegistry::FieldEntry* TypeRegistry::Entry::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Registering a name again replaces only the factory: the fields already there stay, and the
// builder then replaces those with equal names or appends new ones. The reference returned is to
// the stored entry, not to a copy.
TypeRegistry::Entry& TypeRegistry::Register(std::string_view name,
                                            std::function<std::unique_ptr<Component>()> factory) {
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end()) it = entries.emplace(std::string(name), Entry{std::string(name), {}, {}}).first;
    it->second.factory = std::move(factory);
    return it->second;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

// The names come out sorted, because the map is ordered by key.
std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Entries()) names.push_back(name);
    return names;
}

// Defines Read and Write for a kind that JSON holds directly. The check is an expression over
// Read's own parameter in, and it must rule out the wrong kinds before get<Type>(), which throws
// on a mismatch. FieldCodec has no general body, so a new kind needs both functions specialised or
// the program does not link.
#define QB_SCALAR_CODEC(Type, check, what)                                                            \
    template <>                                                                                       \
    bool FieldCodec<Type>::Read(const json& in, Type& out, const FieldContext&, std::string& error) { \
        if (!(check)) {                                                                               \
            error = std::string("expected ") + what + ", found " + KindOf(in);                        \
            return false;                                                                             \
        }                                                                                             \
        out = in.get<Type>();                                                                         \
        return true;                                                                                  \
    }                                                                                                 \
    template <>                                                                                       \
    void FieldCodec<Type>::Write(const Type& value, json& out) {                                      \
        out = value;                                                                                  \
    }

// No kind is coerced: 1 is not accepted for a bool, and 3.0 is refused by the integer kinds
// because JSON parses it as a floating-point number. The double kind accepts whole numbers too, so
// 2 reads as 2.0.
QB_SCALAR_CODEC(bool, in.is_boolean(), "true or false")
QB_SCALAR_CODEC(int,
                in.is_number_integer() && in.get<int64_t>() >= INT32_MIN && in.get<int64_t>() <= INT32_MAX,
                "a 32-bit integer")
QB_SCALAR_CODEC(int64_t, in.is_number_integer(), "an integer")
QB_SCALAR_CODEC(double, in.is_number(), "a number")
QB_SCALAR_CODEC(std::string, in.is_string(), "a string")
#undef QB_SCALAR_CODEC

template <>
bool FieldCodec<float>::Read(const json& in, float& out, const FieldContext&, std::string& error) {
    if (!in.is_number()) {
        error = "expected a number, found " + KindOf(in);
        return false;
    }
    // Kept apart from the scalar macro because of this range check, which a double does not need.
    if (!FitsFloat(in)) {
        error = std::string("expected a float, found ") + kOutsideFloat;
        return false;
    }
    out = in.get<float>();
    return true;
}
template <>
void FieldCodec<float>::Write(const float& value, json& out) {
    // The float widens to a double inside the JSON value, which is exact, so reading it back gives
    // the same float.
    out = value;
}

template <>
bool FieldCodec<Vector2>::Read(const json& in, Vector2& out, const FieldContext&, std::string& error) {
    float v[2] = {};
    if (!ReadFloats(in, v, 2, 2, error)) return false;
    out = {v[0], v[1]};
    return true;
}
template <>
void FieldCodec<Vector2>::Write(const Vector2& v, json& out) {
    out = json::array({v.x, v.y});
}

template <>
bool FieldCodec<Vector3>::Read(const json& in, Vector3& out, const FieldContext&, std::string& error) {
    float v[3] = {};
    if (!ReadFloats(in, v, 3, 3, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
template <>
void FieldCodec<Vector3>::Write(const Vector3& v, json& out) {
    out = json::array({v.x, v.y, v.z});
}

template <>
bool FieldCodec<Vector4>::Read(const json& in, Vector4& out, const FieldContext&, std::string& error) {
    float v[4] = {};
    if (!ReadFloats(in, v, 4, 4, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
template <>
void FieldCodec<Vector4>::Write(const Vector4& v, json& out) {
    out = json::array({v.x, v.y, v.z, v.w});
}

template <>
bool FieldCodec<Quaternion>::Read(const json& in, Quaternion& out, const FieldContext&, std::string& error) {
    float v[4] = {};
    if (!ReadFloats(in, v, 3, 4, error)) return false;
    // The length of the array chooses its meaning: three numbers are Euler angles, four are x, y,
    // z, w. The four are normalised so that hand-written values need not have unit length: [0, 0,
    // 0, 2] becomes (0, 0, 0, 1).
    out = in.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                         : Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return true;
}
template <>
void FieldCodec<Quaternion>::Write(const Quaternion& q, json& out) {
    // Always the four-number form, so a rotation given as Euler angles is not written back as
    // angles.
    out = json::array({q.x, q.y, q.z, q.w});
}

template <>
bool FieldCodec<Color>::Read(const json& in, Color& out, const FieldContext&, std::string& error) {
    if (in.is_string()) {
        const std::string& s = in.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so the seven-character form is opaque.
            int bytes[4] = {0, 0, 0, 255};
            bool ok = true;
            // i steps over the digits after '#', two at a time. For "#FF8000" it takes 0, 2 and 4
            // and gives 15*16+15 = 255, 8*16+0 = 128 and 0; at 6 the test 7 < 7 ends the loop. The
            // nine-character form makes one more step, for alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                bytes[i / 2] = hi * 16 + lo;
            }
            // A bad digit makes a meaningless byte above, so the bytes are used only when every
            // digit was valid; otherwise control falls through to the error.
            if (ok) {
                out = Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
                return true;
            }
        }
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"";
        return false;
    }
    // The last element is preset to 1, which makes a three-number colour opaque. The components
    // are not clamped to 0..1.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(in, v, 3, 4, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
template <>
void FieldCodec<Color>::Write(const Color& c, json& out) {
    out = json::array({c.r, c.g, c.b, c.a});
}

template <>
bool FieldCodec<std::vector<std::string>>::Read(const json& in, std::vector<std::string>& out,
                                                const FieldContext&, std::string& error) {
    if (!in.is_array()) {
        error = "expected an array of strings, found " + KindOf(in);
        return false;
    }
    // Collected in a local vector first, so a bad element halfway leaves the field's old list
    // whole. An empty array is valid and clears the list.
    std::vector<std::string> values;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_string()) {
            error = "element " + std::to_string(i) + " is " + KindOf(in[i]) + ", not a string";
            return false;
        }
        values.push_back(in[i].get<std::string>());
    }
    out = std::move(values);
    return true;
}
template <>
void FieldCodec<std::vector<std::string>>::Write(const std::vector<std::string>& v, json& out) {
    out = v;
}

template <>
bool FieldCodec<std::vector<float>>::Read(const json& in, std::vector<float>& out, const FieldContext&,
                                          std::string& error) {
    if (!in.is_array()) {
        error = "expected an array of numbers, found " + KindOf(in);
        return false;
    }
    std::vector<float> values;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) {
            error = "element " + std::to_string(i) + " is " + KindOf(in[i]) + ", not a number";
            return false;
        }
        // The same checks and wording as ReadFloats, which needs a fixed upper count and so does
        // not serve a list of any length.
        if (!FitsFloat(in[i])) {
            error = "element " + std::to_string(i) + " is " + kOutsideFloat;
            return false;
        }
        values.push_back(in[i].get<float>());
    }
    out = std::move(values);
    return true;
}
template <>
void FieldCodec<std::vector<float>>::Write(const std::vector<float>& v, json& out) {
    out = v;
}

template <>
bool FieldCodec<json>::Read(const json& in, json& out, const FieldContext&, std::string&) {
    // Accepts every JSON value, null included; the component judges the content itself.
    out = in;
    return true;
}
template <>
void FieldCodec<json>::Write(const json& v, json& out) {
    out = v;
}

template <>
bool FieldCodec<Ref<GameObject>>::Read(const json& in, Ref<GameObject>& out, const FieldContext& ctx,
                                       std::string& error) {
    // Null is a valid value that clears the reference, whereas a path that leads nowhere is an
    // error.
    if (in.is_null()) {
        out = nullptr;
        return true;
    }
    if (!in.is_string()) {
        error = "expected the path of an object, found " + KindOf(in);
        return false;
    }
    // An empty resolve would throw if called, so without one every path is reported as not found.
    GameObject* target = ctx.resolve ? ctx.resolve(in.get_ref<const std::string&>()) : nullptr;
    if (!target) {
        error = "no object at the path \"" + in.get<std::string>() + "\"";
        return false;
    }
    out = target;
    return true;
}
template <>
void FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v, json& out) {
    // An unset reference becomes null, which Read turns back into an unset one.
    out = v ? json(v->transform()->path()) : json(nullptr);
}

// ---- direct copies ----------------------------------------------------------------------------------
//
// Each gives what the kind's Write and then Read would give through a file. Only NaN and infinity do not
// come back: a file holds them as null, which the kind's Read refuses with the errors written here.

namespace {

// Stops at the first value that is not finite: {1, infinity, NaN} gives "element 1 is null, not a
// number", the text a reader gives for a null element. A count of 0 succeeds without touching v.
bool FiniteFloats(const float* v, size_t count, std::string& error) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(v[i])) {
            error = "element " + std::to_string(i) + " is null, not a number";
            return false;
        }
    return true;
}

}  // namespace

bool TypeRegistry::CopyField(const FieldEntry& field, const Component& from, Component& to,
                             const FieldContext& ctx, std::string& error) {
    // The direct copy is preferred; the text route below serves kinds without one, such as JSON
    // values.
    if (field.copy) return field.copy(from, to, ctx, error);
    json value;
    field.write(from, value);
    json back;
    try {
        // The value really goes through text, not just through a json object, because dump() is
        // what turns NaN and infinity into null. A json field holding infinity therefore arrives
        // as null.
        back = json::parse(value.dump());  // a text that is not UTF-8 cannot be written
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    return field.read(to, back, ctx, error);
}

// These kinds copy by plain assignment and use neither the context nor the error. FieldCopy is
// specialised as a whole class in the header, so its members are defined here without "template
// <>", unlike those of FieldCodec. A kind added here also needs its QB_FIELD_COPY line in the
// header.
#define QB_PLAIN_COPY(Type)                                                                    \
    bool FieldCopy<Type>::Copy(const Type& in, Type& out, const FieldContext&, std::string&) { \
        out = in;                                                                              \
        return true;                                                                           \
    }
QB_PLAIN_COPY(bool)
QB_PLAIN_COPY(int)
QB_PLAIN_COPY(int64_t)
QB_PLAIN_COPY(std::string)
QB_PLAIN_COPY(std::vector<std::string>)
#undef QB_PLAIN_COPY

bool FieldCopy<float>::Copy(const float& in, float& out, const FieldContext&, std::string& error) {
    // The error is what FieldCodec<float>::Read says about null. No range check is needed, as a
    // finite float always fits.
    if (!std::isfinite(in)) {
        error = "expected a number, found null";
        return false;
    }
    out = in;
    return true;
}

bool FieldCopy<double>::Copy(const double& in, double& out, const FieldContext&, std::string& error) {
    if (!std::isfinite(in)) {
        error = "expected a number, found null";
        return false;
    }
    out = in;
    return true;
}

bool FieldCopy<Vector2>::Copy(const Vector2& in, Vector2& out, const FieldContext&, std::string& error) {
    const float v[2] = {in.x, in.y};
    if (!FiniteFloats(v, 2, error)) return false;
    out = in;
    return true;
}

bool FieldCopy<Vector3>::Copy(const Vector3& in, Vector3& out, const FieldContext&, std::string& error) {
    const float v[3] = {in.x, in.y, in.z};
    if (!FiniteFloats(v, 3, error)) return false;
    out = in;
    return true;
}

bool FieldCopy<Vector4>::Copy(const Vector4& in, Vector4& out, const FieldContext&, std::string& error) {
    const float v[4] = {in.x, in.y, in.z, in.w};
    if (!FiniteFloats(v, 4, error)) return false;
    out = in;
    return true;
}

// Read normalises the four numbers Write gives.
bool FieldCopy<Quaternion>::Copy(const Quaternion& in, Quaternion& out, const FieldContext&,
                                 std::string& error) {
    const float v[4] = {in.x, in.y, in.z, in.w};
    if (!FiniteFloats(v, 4, error)) return false;
    // Built the same way as in Read, so a quaternion of length 2 is copied with length 1, not as
    // it stands.
    out = Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return true;
}

bool FieldCopy<Color>::Copy(const Color& in, Color& out, const FieldContext&, std::string& error) {
    const float v[4] = {in.r, in.g, in.b, in.a};
    if (!FiniteFloats(v, 4, error)) return false;
    out = in;
    return true;
}

bool FieldCopy<std::vector<float>>::Copy(const std::vector<float>& in, std::vector<float>& out,
                                         const FieldContext&, std::string& error) {
    if (!FiniteFloats(in.data(), in.size(), error)) return false;
    out = in;
    return true;
}

// Written as the object's path and found again by it, as a file would: the path may now lead to
// another object of the same name, or to none.
bool FieldCopy<Ref<GameObject>>::Copy(const Ref<GameObject>& in, Ref<GameObject>& out,
                                      const FieldContext& ctx, std::string& error) {
    GameObject* original = in.get();
    if (!original) {
        out = nullptr;
        return true;
    }
    // The path is looked up through ctx, so the context decides which hierarchy is searched;
    // assigning the original pointer would tie the copy to the source's object.
    const std::string path = original->transform()->path();
    GameObject* target = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!target) {
        error = "no object at the path \"" + path + "\"";
        return false;
    }
    out = target;
    return true;
}

}  // namespace engine
