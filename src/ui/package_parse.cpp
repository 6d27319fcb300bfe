/*
 * Turns a package's JSON into a checked PackageDef in two passes. The first walks each component's
 * tree, fills its NodeDef records and throws a Fault at the first thing wrong. The second runs
 * once all components are known, resolves the "src" references between them and limits what they
 * expand to. The field readers share one contract: an absent key gives nullopt or null, a value of
 * the wrong kind throws. ParsePackage is the way in and turns a Fault into false and a text.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/json_reader.h"
#include "ui/package_def.h"

namespace ui {
namespace {

using nlohmann::json;

// Levels below a package component, which is itself at depth 0: a node at depth 64 passes and one
// at 65 is refused. This also bounds the recursion of ParseNode and Measure.
constexpr int kMaxDepth = 64;

// Not derived from std::exception, so ParsePackage catches it with a handler of its own, apart
// from the JSON library's errors.
struct Fault {
    std::string text;
};

// Being noreturn lets the parsers below end in a Fail with no return after it, and lets callers
// use an optional right after the check that it is set.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Fault{where + ": " + what};
}

// The types that may hold children, controllers and transitions, and also the only ones a package
// component may have.
bool IsComponentKind(ObjectType t) {
    return t == ObjectType::Component || t == ObjectType::Button || t == ObjectType::ProgressBar ||
           t == ObjectType::Slider;
}

// The pointer leads into the parsed document and lives only as long as it does. A key whose value
// is JSON null still counts as present, so the typed readers refuse it instead of using a default.
const json* Field(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

std::optional<double> Number(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    double d = v->get<double>();
    if (!std::isfinite(d)) Fail(where, std::string("\"") + key + "\" must be a finite number");
    return d;
}

std::optional<float> Float(const json& node, const char* key, const std::string& where) {
    auto d = Number(node, key, where);
    // Past a float's range the cast would give infinity (or be undefined), placing a widget nowhere.
    if (d && std::fabs(*d) > std::numeric_limits<float>::max())
        Fail(where, std::string("\"") + key + "\" is outside the range of a float");
    return d ? std::optional<float>(static_cast<float>(*d)) : std::nullopt;
}

std::optional<int> Int(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (!v) return std::nullopt;
    // This goes by how the number is written: 3 passes, but 3.0 is held as a floating-point value
    // and is refused.
    if (!v->is_number_integer()) Fail(where, std::string("\"") + key + "\" must be a whole number");
    long long i = v->get<long long>();
    if (i < INT32_MIN || i > INT32_MAX) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<int>(i);
}

std::optional<bool> Bool(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
}

std::optional<std::string> String(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return v->get<std::string>();
}

// [a, b]
std::optional<engine::Vector2> Pair(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (!v) return std::nullopt;
    auto fits = [](const json& n) {
        return n.is_number() && std::fabs(n.get<double>()) <= std::numeric_limits<float>::max();
    };
    // The order matters: the elements are indexed only once the value is known to be a list of
    // exactly two, so [1] or an object stops before that.
    if (!v->is_array() || v->size() != 2 || !fits((*v)[0]) || !fits((*v)[1]))
        Fail(where, std::string("\"") + key + "\" must be two numbers [a, b] within the range of a float");
    return engine::Vector2((*v)[0].get<float>(), (*v)[1].get<float>());
}

// An empty list gives a pointer, not null, so callers can tell "pages": [] from no "pages" at all.
const json* Array(const json& node, const char* key, const std::string& where) {
    const json* v = Field(node, key);
    if (v && !v->is_array()) Fail(where, std::string("\"") + key + "\" must be a list");
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color> ColorField(const json& node, const std::string& where) {
    auto text = String(node, "color", where);
    if (!text) return std::nullopt;
    const std::string& s = *text;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        Fail(where, "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Alpha starts at 1, which is what "#RRGGBB" leaves it at.
    float channel[4] = {1, 1, 1, 1};
    // i steps over pairs of digits after the '#', c over channels. "#FF8000" gives 255/255 = 1,
    // 128/255 = about 0.5, and 0. The length check above keeps s[i + 1] inside the text and c at 3
    // or less.
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Fail(where, "\"color\" has a character that is not a hex digit");
        channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color(channel[0], channel[1], channel[2], channel[3]);
}

// Names match by case too: "Size" is read, "size" is refused. Button modes are capitalised in the
// same way, while the align names are lower case.
RelationType ParseRelationType(const std::string& name, const std::string& where) {
    if (name == "Width") return RelationType::Width;
    if (name == "Height") return RelationType::Height;
    if (name == "Size") return RelationType::Size;
    Fail(where, "unknown relation type \"" + name + "\" (Width, Height or Size)");
}

ButtonMode ParseButtonMode(const std::string& name, const std::string& where) {
    if (name == "Common") return ButtonMode::Common;
    if (name == "Check") return ButtonMode::Check;
    if (name == "Radio") return ButtonMode::Radio;
    Fail(where, "unknown button mode \"" + name + "\" (Common, Check or Radio)");
}

AlignType ParseAlign(const std::string& name, const std::string& where) {
    if (name == "left") return AlignType::Left;
    if (name == "center") return AlignType::Center;
    if (name == "right") return AlignType::Right;
    Fail(where, "unknown align \"" + name + "\" (left, center or right)");
}

VertAlignType ParseVerticalAlign(const std::string& name, const std::string& where) {
    if (name == "top") return VertAlignType::Top;
    if (name == "middle") return VertAlignType::Middle;
    if (name == "bottom") return VertAlignType::Bottom;
    Fail(where, "unknown verticalAlign \"" + name + "\" (top, middle or bottom)");
}

void ParseTransitionItem(const json& j, const std::string& where, TransitionItem& item) {
    if (!j.is_object()) Fail(where, "a transition item must be an object");
    // An empty target is allowed; ParseNode looks up only the non-empty ones among the children.
    item.target = String(j, "target", where).value_or("");
    auto prop = String(j, "type", where);
    if (!prop) Fail(where, "a transition item needs a \"type\"");
    // The property has to be known before the values are read, since it decides their shape.
    if (!ParseTransitionProperty(*prop, item.property))
        Fail(where, "unknown transition type \"" + *prop + "\" (XY, Size, Scale, Alpha or Visible)");
    item.time = Float(j, "time", where).value_or(0);
    item.duration = Float(j, "duration", where).value_or(0);
    if (item.time < 0 || item.duration < 0) Fail(where, "\"time\" and \"duration\" cannot be negative");
    if (auto ease = String(j, "ease", where))
        if (!ParseTransitionEase(*ease, item.ease))
            Fail(where, "unknown ease \"" + *ease + "\" (Linear, QuadIn, QuadOut or QuadInOut)");
    // Reads "to" or "from" in the shape the property asks for and returns whether the key was
    // there. Alpha and Visible fill only out[0], leaving out[1] at what the item started with.
    auto values = [&](const char* key, float out[2], bool required) {
        const json* v = Field(j, key);
        if (!v) {
            if (required) Fail(where, std::string("a transition item needs \"") + key + "\"");
            return false;
        }
        switch (item.property) {
            case TransitionProperty::Alpha:
                if (!v->is_number())
                    Fail(where, std::string("\"") + key + "\" of an Alpha item must be a number");
                // The key is known to be present here, so Float either gives a value or throws and
                // the dereference holds; the same goes for Pair below.
                out[0] = *Float(j, key, where);
                break;
            case TransitionProperty::Visible:
                if (!v->is_boolean())
                    Fail(where, std::string("\"") + key + "\" of a Visible item must be true or false");
                // Stored as 1 or 0 so that every property shares the same float array.
                out[0] = v->get<bool>() ? 1.0f : 0.0f;
                break;
            default: {
                engine::Vector2 p = *Pair(j, key, where);
                out[0] = p.x;
                out[1] = p.y;
            }
        }
        return true;
    };
    // "to" is read first because a missing "from" is copied from it: an Alpha item with only "to":
    // 0.5 gets 0.5 for both.
    values("to", item.to, true);
    // Without a start value the item jumps: it starts at its end value.
    if (!values("from", item.from, false)) {
        item.from[0] = item.to[0];
        item.from[1] = item.to[1];
    }
}

// Fills one node, then its children by recursion, each with its place in the package as the start
// of its error texts. A node's references to siblings and controllers are checked by its parent's
// call, the first place where all those names are known. Keys not asked for here are passed over
// without a message.
void ParseNode(const json& j, const std::string& where, int depth, NodeDef& node) {
    if (depth > kMaxDepth) Fail(where, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) Fail(where, "must be an object");
    auto type = String(j, "type", where);
    // A package component is a plain component unless it says otherwise.
    if (depth == 0 && !type && !Field(j, "src")) type = "component";
    node.src = String(j, "src", where).value_or("");
    if (type && !node.src.empty()) Fail(where, "has both \"type\" and \"src\"");
    // From here on exactly one of the two is set. Later code relies on it: an empty src means that
    // node.type can be dereferenced.
    if (!type && node.src.empty()) Fail(where, "needs a \"type\" or a \"src\"");
    if (type) {
        ObjectType t;
        if (!ParseObjectType(*type, t))
            Fail(where, "unknown type \"" + *type +
                            "\" (component, button, text, richtext, image, graph, loader, progress, slider)");
        node.type = t;
    }
    node.name = String(j, "name", where);
    node.x = Float(j, "x", where);
    node.y = Float(j, "y", where);
    node.width = Float(j, "width", where);
    node.height = Float(j, "height", where);
    if ((node.width && *node.width < 0) || (node.height && *node.height < 0))
        Fail(where, "\"width\" and \"height\" cannot be negative");
    node.alpha = Float(j, "alpha", where);
    node.scale = Pair(j, "scale", where);
    node.pivot = Pair(j, "pivot", where);
    node.visible = Bool(j, "visible", where);
    node.touchable = Bool(j, "touchable", where);
    node.opaque = Bool(j, "opaque", where);
    node.sortingOrder = Int(j, "sortingOrder", where);
    node.text = String(j, "text", where);
    // "title" and "text" fill the same field, and "title" wins when both are given. "url" wins
    // over "icon" in the same way below.
    if (auto title = String(j, "title", where)) node.text = title;
    node.icon = String(j, "icon", where);
    if (auto url = String(j, "url", where)) node.icon = url;
    node.font = String(j, "font", where);
    node.fontSize = Int(j, "fontSize", where);
    node.texture = String(j, "texture", where);
    node.color = ColorField(j, where);
    if (auto align = String(j, "align", where)) node.align = ParseAlign(*align, where);
    if (auto valign = String(j, "verticalAlign", where)) node.verticalAlign = ParseVerticalAlign(*valign, where);
    if (auto mode = String(j, "mode", where)) node.mode = ParseButtonMode(*mode, where);
    node.selected = Bool(j, "selected", where);
    node.controller = String(j, "controller", where).value_or("");
    node.page = Int(j, "page", where).value_or(-1);
    // A missing page reads as -1, so this catches both an absent and a negative one. The upper
    // limit waits until the parent's controllers are known.
    if (!node.controller.empty() && node.page < 0)
        Fail(where, "a \"controller\" needs a \"page\" of 0 or more");
    // An instance has no type yet and passes here; Measure makes the same check once its "src" is
    // resolved.
    if (!node.controller.empty() && node.type && *node.type != ObjectType::Button)
        Fail(where, "only a button can be bound to a controller page");
    node.min = Number(j, "min", where);
    node.max = Number(j, "max", where);
    node.value = Number(j, "value", where);
    // emplace makes a value for the parser to write into. If the name is unknown, the Fault ends
    // the whole parse, so the placeholder is not used.
    if (auto tt = String(j, "titleType", where))
        if (!ParseProgressTitleType(*tt, node.titleType.emplace()))
            Fail(where, "unknown titleType \"" + *tt + "\" (Percent, ValueAndMax, Value or Max)");
    node.wholeNumbers = Bool(j, "wholeNumbers", where);
    node.changeOnClick = Bool(j, "changeOnClick", where);

    if (const json* rels = Array(j, "relations", where)) {
        for (size_t i = 0; i < rels->size(); ++i) {
            // Builds paths such as Main.children[2].relations[0], so the message leads straight to
            // the faulty entry.
            std::string at = where + ".relations[" + std::to_string(i) + "]";
            const json& r = (*rels)[i];
            if (!r.is_object()) Fail(at, "must be an object");
            RelationDef rel;
            rel.target = String(r, "target", at).value_or("");
            auto rt = String(r, "type", at);
            if (!rt) Fail(at, "needs a \"type\"");
            rel.type = ParseRelationType(*rt, at);
            node.relations.push_back(rel);
        }
    }

    const json* children = Array(j, "children", where);
    const json* controllers = Array(j, "controllers", where);
    const json* transitions = Array(j, "transitions", where);
    // False for an instance, whose type is unset: its contents come from the component it names.
    bool container = node.type && IsComponentKind(*node.type);
    // The pointers are tested, not the sizes, so even an empty list of children is refused on a
    // text or an instance.
    if (!container && (children || controllers || transitions))
        Fail(where, node.src.empty() ? "a " + std::string(ObjectTypeName(*node.type)) +
                                           " cannot hold children, controllers or transitions"
                                     : "an instance of \"" + node.src +
                                           "\" cannot add children, controllers or transitions");
    if (controllers) {
        for (size_t i = 0; i < controllers->size(); ++i) {
            std::string at = where + ".controllers[" + std::to_string(i) + "]";
            const json& c = (*controllers)[i];
            if (!c.is_object()) Fail(at, "must be an object");
            ControllerDef def;
            auto name = String(c, "name", at);
            if (!name || name->empty()) Fail(at, "needs a \"name\"");
            def.name = *name;
            // Only the controllers already stored are compared, and this one joins them after its
            // checks, so names stay unique within a component.
            for (const ControllerDef& other : node.controllers)
                if (other.name == def.name) Fail(at, "a second controller named \"" + def.name + "\"");
            const json* pages = Array(c, "pages", at);
            // At least one page is required, which makes the default selection of 0 valid.
            if (!pages || pages->empty()) Fail(at, "needs a list of \"pages\"");
            for (const json& p : *pages) {
                if (!p.is_string()) Fail(at, "page names must be texts");
                def.pages.push_back(p.get<std::string>());
            }
            def.selected = Int(c, "selected", at).value_or(0);
            // Pages count from 0: with two pages, 0 and 1 pass and 2 is refused.
            if (def.selected < 0 || def.selected >= static_cast<int>(def.pages.size()))
                Fail(at, "\"selected\" " + std::to_string(def.selected) + " is not one of its pages");
            node.controllers.push_back(std::move(def));
        }
    }
    if (children) {
        for (size_t i = 0; i < children->size(); ++i) {
            std::string at = where + ".children[" + std::to_string(i) + "]";
            // Adds the child's name to its path, as in Main.children[2] "ok". A child that is not
            // an object is left for ParseNode to report.
            if ((*children)[i].is_object())
                if (auto n = String((*children)[i], "name", at)) at += " \"" + *n + "\"";
            // The new record is filled in place. The reference holds because the inner call
            // appends only to the child's own lists, not to this one.
            ParseNode((*children)[i], at, depth + 1, node.children.emplace_back());
        }
    }
    if (transitions) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            std::string at = where + ".transitions[" + std::to_string(i) + "]";
            const json& t = (*transitions)[i];
            if (!t.is_object()) Fail(at, "must be an object");
            TransitionDef def;
            auto name = String(t, "name", at);
            if (!name || name->empty()) Fail(at, "needs a \"name\"");
            def.name = *name;
            const json* items = Array(t, "items", at);
            // Only the list itself is required; unlike "pages", it may be empty.
            if (!items) Fail(at, "needs a list of \"items\"");
            for (size_t k = 0; k < items->size(); ++k)
                ParseTransitionItem((*items)[k], at + ".items[" + std::to_string(k) + "]",
                                    def.items.emplace_back());
            node.transitions.push_back(std::move(def));
        }
    }

    // Names inside this component that its transitions, relations and radio buttons refer to.
    std::set<std::string, std::less<>> names;
    // Direct children only: a grandchild's name is not found here. This runs after the lists are
    // read, so a transition or relation may name a child that comes later.
    for (const NodeDef& c : node.children)
        if (c.name) names.insert(*c.name);
    for (const TransitionDef& t : node.transitions)
        for (const TransitionItem& item : t.items)
            if (!item.target.empty() && !names.count(item.target))
                Fail(where,
                     "transition \"" + t.name + "\" animates \"" + item.target + "\", which is not a child");
    for (const NodeDef& c : node.children) {
        std::string who = c.name ? "\"" + *c.name + "\"" : std::string("a child");
        // An empty target means the parent and needs no lookup. A child that names itself is
        // refused like an unknown name, since it is no sibling.
        for (const RelationDef& r : c.relations)
            if (!r.target.empty() && (!names.count(r.target) || (c.name && *c.name == r.target)))
                Fail(where, who + " relates to \"" + r.target + "\", which is not a sibling");
        if (c.controller.empty()) continue;
        const ControllerDef* found = nullptr;
        // Controller names are unique here, so at most one matches.
        for (const ControllerDef& ctl : node.controllers)
            if (ctl.name == c.controller) found = &ctl;
        if (!found) Fail(where, who + " is bound to controller \"" + c.controller + "\", which is not here");
        // A page below 0 was already refused when the child was parsed, so only the upper end is
        // left: with 3 pages, page 3 is too high.
        if (c.page >= static_cast<int>(found->pages.size()))
            Fail(where, who + " is bound to page " + std::to_string(c.page) + " of \"" + c.controller +
                            "\", which has " + std::to_string(found->pages.size()) + " pages");
    }
}

// Objects one component may make with its instances expanded. Components that hold several instances
// of components that hold several instances multiply: a package of a kilobyte could ask for millions
// of objects, or nest them thousands of levels deep, when one is made.
constexpr long long kMaxExpandedObjects = 100000;

// What one component holds before its instances are expanded.
struct ComponentShape {
    long long objects = 0;  // its own nodes, each instance counted as one
    int depth = 0;          // its own nesting, the component itself at 1
    struct Instance {
        // Points at the key inside the package's component map, so it stays valid as long as the
        // package is not changed.
        const std::string* src;
        int depth;  // of the instance node
    };
    std::vector<Instance> instances;
};

// Walks one component's own tree (at most kMaxDepth levels, so recursion is safe here): every "src"
// must name a component of the package.
void Measure(const PackageDef& pkg, const NodeDef& node, const std::string& where, int depth,
             ComponentShape& shape) {
    ++shape.objects;
    shape.depth = std::max(shape.depth, depth);
    for (size_t i = 0; i < node.children.size(); ++i) {
        const NodeDef& c = node.children[i];
        std::string at = where + ".children[" + std::to_string(i) + "]";
        if (!c.src.empty()) {
            auto it = pkg.components.find(c.src);
            if (it == pkg.components.end())
                Fail(at, "\"src\" names \"" + c.src + "\", which is not in the package");
            // Completes the button check ParseNode could not make for an instance: the type that
            // counts is that of the component it names.
            if (!c.controller.empty() && it->second.type != ObjectType::Button)
                Fail(at, "only a button can be bound to a controller page");
            // Records the level of the instance node itself, one below its parent.
            shape.instances.push_back({&it->first, depth + 1});
        }
        // Instances are walked too, which counts each as one object; they have no children, so the
        // walk ends there.
        Measure(pkg, c, at, depth + 1, shape);
    }
}

// Every "src" names a component of the package, no component contains itself, and none expands past
// kMaxExpandedObjects objects or kMaxDepth levels. The walk over components keeps its own stack: a chain
// of instances may be as long as the package has components.
void CheckInstances(const PackageDef& pkg) {
    std::map<std::string, ComponentShape, std::less<>> shapes;
    // All shapes are measured first, so a "src" that leads nowhere is reported before the walk
    // below looks any component up.
    for (const auto& [name, node] : pkg.components) Measure(pkg, node, name, 1, shapes[name]);

    // State 0 is not yet seen. The totals are final only in state 2.
    struct Expanded {
        int state = 0;  // 1: being expanded, 2: done
        long long objects = 0;
        int depth = 0;
    };
    // Each component is expanded once and its totals reused, so the work follows the size of the
    // package and not the number of objects it would make.
    std::map<std::string, Expanded, std::less<>> expanded;
    for (const auto& [root, rootShape] : shapes) {
        // Already finished as part of an earlier root.
        if (expanded[root].state == 2) continue;
        // (component, index of the next instance to look at)
        std::vector<std::pair<const std::string*, size_t>> stack{{&root, 0}};
        expanded[root].state = 1;
        while (!stack.empty()) {
            auto& [name, next] = stack.back();
            const ComponentShape& shape = shapes.find(*name)->second;
            if (next < shape.instances.size()) {
                // next moves on before the push below, because push_back may move the stack's
                // storage and leave name and next dangling. src refers to a key of the package and
                // is not affected.
                const std::string& src = *shape.instances[next++].src;
                Expanded& e = expanded[src];
                // State 1 means the component is still on the stack, so meeting it again closes a
                // loop: A holds B, B holds A. State 2 is only a second use and is fine.
                if (e.state == 1) Fail(src, "contains itself through \"src\"");
                if (e.state == 0) {
                    e.state = 1;
                    stack.push_back({&src, 0});
                }
                // Goes round again, either into the component just pushed or on to the next
                // instance of this one.
                continue;
            }
            // All instances of this component are done by now, so their totals can be added up.
            Expanded& done = expanded[*name];
            done.objects = shape.objects;
            done.depth = shape.depth;
            for (const ComponentShape::Instance& i : shape.instances) {
                const Expanded& inner = expanded[*i.src];
                // The instance node and the root of its component are one object, hence the -1: 3
                // own nodes, two of them instances of a 5-object component, make 3 + 4 + 4 = 11.
                // The cap keeps the sum from growing without end, yet sits one past the limit so
                // the check below still fails.
                done.objects = std::min(done.objects + inner.objects - 1, kMaxExpandedObjects + 1);
                // The inner root takes the instance's own level: an instance at level 3 of a
                // component 4 deep reaches 3 + 4 - 1 = 6.
                done.depth = std::max(done.depth, i.depth + inner.depth - 1);
            }
            if (done.objects > kMaxExpandedObjects)
                Fail(*name, "makes more than " + std::to_string(kMaxExpandedObjects) +
                                " objects with its instances (\"src\") expanded");
            // Depth counts the component as 1 here but as 0 in ParseNode, so the + 1 makes both
            // limits the same.
            if (done.depth > kMaxDepth + 1)
                Fail(*name, "nested deeper than " + std::to_string(kMaxDepth) +
                                " levels with its instances (\"src\") expanded");
            done.state = 2;
            stack.pop_back();
        }
    }
}

}  // namespace

// Records are written straight into out and their lists appended to, so out should come in empty.
// After a false return it may hold part of a package and should be dropped.
bool ParsePackage(std::string_view text, std::string_view nameGiven, PackageDef& out, std::string& fault) {
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) {
        fault = read.error;
        return false;
    }
    // Refers into read, which has to outlive the parse because the field readers hand out pointers
    // into it.
    const json& root = read.value;
    try {
        if (!root.is_object()) Fail("package", "must be an object");
        auto name = String(root, "name", "package");
        // A name given by the caller wins over the one in the JSON, though a "name" that is not a
        // text is refused either way.
        out.name = nameGiven.empty() ? name.value_or("") : std::string(nameGiven);
        if (out.name.empty()) Fail("package", "has no \"name\"");
        const json* components = Field(root, "components");
        if (!components || !components->is_object()) Fail("package", "needs an object of \"components\"");
        for (const auto& [cname, cjson] : components->items()) {
            if (cname.empty()) Fail("components", "a component needs a name");
            NodeDef& def = out.components[cname];
            ParseNode(cjson, cname, 0, def);
            // Has to come before the kind check: an instance has no type, and the dereference
            // there needs one.
            if (!def.src.empty()) Fail(cname, "a package component cannot be an instance (\"src\")");
            if (!IsComponentKind(*def.type))
                Fail(cname, "a package component must be a component, button, progress or slider");
            // The key under "components" serves as the object's name unless the component sets
            // one.
            if (!def.name) def.name = cname;
        }
        // Waits until every component is read, since a "src" may name one that comes later.
        CheckInstances(out);
    } catch (const Fault& f) {
        fault = f.text;
        return false;
    } catch (const json::exception& e) {
        // Errors thrown by the JSON library itself, reported in its own words and without a path.
        fault = e.what();
        return false;
    }
    return true;
}

}  // namespace ui
