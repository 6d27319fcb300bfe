/*
 * Log lines go to the attached logger when there is one, otherwise to WriteLine with the call's
 * own level and an empty prefix. Node builds its tree on this: AddChild links both ways, shared
 * pointer down and weak pointer up, while the removals edit just the parent's list.
 */
#include "ecs/node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"

namespace GameMain::ECS {
namespace {
using engine::LogLevel;
}  // namespace

void Printer::Log(std::string_view s, const ValueList& m) {
    if (logger_) return logger_->Log(s, m);
    WriteLine(LogLevel::Info, {}, s, m);
}
void Printer::Warn(std::string_view s, const ValueList& m) {
    if (logger_) return logger_->Warn(s, m);
    WriteLine(LogLevel::Warning, {}, s, m);
}
void Printer::Error(std::string_view s, const ValueList& m) {
    if (logger_) return logger_->Error(s, m);
    WriteLine(LogLevel::Error, {}, s, m);
}
void Printer::Exception(std::string_view s, const ValueList& m) {
    if (logger_) return logger_->Exception(s, m);
    WriteLine(LogLevel::Exception, {}, s, m);
}
// Being static, this has no logger_ to consult, so an attached logger doesn't see these lines.
void Printer::sException(std::string_view s, const ValueList& m) { WriteLine(LogLevel::Exception, {}, s, m); }

void Node::AddChild(const std::shared_ptr<INode>& node) {
    if (!node) return;
    if (node->Parent()) {
        // The name goes after the text so the line says which node was refused.
        Error("node's parent is not null, node.Name=" + node->Name());
        return;
    }
    // shared_from_this() throws std::bad_weak_ptr if no shared_ptr owns this node; that happens
    // before the list is touched.
    node->SetParent(std::static_pointer_cast<INode>(shared_from_this()));
    children_.push_back(node);
}

void Node::RemoveChild(const std::shared_ptr<INode>& node) {
    auto it = std::find(children_.begin(), children_.end(), node);
    if (it != children_.end()) children_.erase(it);
}

void Node::RemoveChild(int index) {
    // With three children, 0 to 2 pass while -1 and 3 throw.
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection. "
                                "Parameter name: index");
    children_.erase(children_.begin() + index);
}

void Node::RemoveChild(std::string_view name) {
    // AddChild doesn't check names, so siblings can share one; the first match goes and later ones
    // stay.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [name](const std::shared_ptr<INode>& c) { return c->Name() == name; });
    if (it != children_.end()) children_.erase(it);
}

void Node::RemoveFromParent() {
    // The locked pointer keeps the parent alive during the call; with no parent, or one already
    // destroyed, nothing happens.
    if (auto parent = Parent()) parent->RemoveChild(std::static_pointer_cast<INode>(shared_from_this()));
}

}  // namespace GameMain::ECS
