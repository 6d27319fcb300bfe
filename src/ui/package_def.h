// What a UI package says, read from its JSON and checked, before any object is made from it. The format
// is written down in README.md ("Package format"); UiPackage builds objects from these records.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math_color.h"
#include "engine/math_vector.h"
#include "ui/ui_button.h"
#include "ui/ui_object.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"
#include "ui/relations.h"
#include "ui/transition.h"

namespace ui {

struct RelationDef {
    std::string target;  // empty: the parent
    RelationType type = RelationType::Size;
};

struct ControllerDef {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct TransitionDef {
    std::string name;
    std::vector<TransitionItem> items;
};

// One object: a package component, or a child inside one. Unset fields keep the object's defaults (or,
// for an instance of another component, what that component says).
struct NodeDef {
    std::optional<ObjectType> type;  // unset for an instance ("src")
    std::string src;                 // the package component this child is an instance of
    std::optional<std::string> name;
    std::optional<float> x, y, width, height, alpha;
    std::optional<engine::Vector2> scale, pivot;
    std::optional<bool> visible, touchable, opaque;
    std::optional<int> sortingOrder;
    std::optional<std::string> text, icon, font, texture;
    std::optional<int> fontSize;
    std::optional<engine::Color> color;
    std::optional<AlignType> align;
    std::optional<VertAlignType> verticalAlign;
    std::optional<ButtonMode> mode;
    std::optional<bool> selected;
    std::string controller;  // a radio button's controller of its parent, and its page
    int page = -1;
    std::optional<double> min, max, value;
    std::optional<ProgressTitleType> titleType;
    std::optional<bool> wholeNumbers, changeOnClick;
    std::vector<RelationDef> relations;
    std::vector<ControllerDef> controllers;
    std::vector<TransitionDef> transitions;
    std::vector<NodeDef> children;
};

struct PackageDef {
    std::string name;
    std::map<std::string, NodeDef, std::less<>> components;
};

// Reads and checks a package; on a fault returns false with `fault` saying where and what.
bool ParsePackage(std::string_view json, std::string_view nameGiven, PackageDef& out, std::string& fault);

}  // namespace ui
