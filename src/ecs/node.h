// Printer and Node: the logging base and the named tree node of the framework's service objects
// (methods, reference counters, matchers, observers, state machines).
//
//   Printer   the four log operations without a module prefix; SetLogger() sends them elsewhere
//   INode     name, parent, ordered children; the operations the scripts call on every node
//   Node      the implementation; nodes are shared (std::shared_ptr), a child's parent is not owned
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/logger.h"

namespace GameMain::ECS {

class IVariable;

class Printer : public ILogger {
public:
    void Log(std::string_view sLog, const ValueList& msgs = {}) override;
    void Warn(std::string_view sWarn, const ValueList& msgs = {}) override;
    void Error(std::string_view sError, const ValueList& msgs = {}) override;
    void Exception(std::string_view sException, const ValueList& msgs = {}) override;
    static void sException(std::string_view sException, const ValueList& msgs = {});

protected:
    // Empty: lines go straight to the engine's log.
    std::shared_ptr<ILogger> logger_;
};

class INode {
public:
    virtual ~INode() = default;
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual const std::string& FullPath() const = 0;
    virtual std::shared_ptr<INode> Parent() const = 0;
    virtual void SetParent(const std::shared_ptr<INode>& parent) = 0;
    virtual int ChildCount() const = 0;
    virtual std::vector<std::shared_ptr<INode>> Children() const = 0;
    virtual void SetLogger(std::shared_ptr<ILogger> logger) = 0;
    virtual void AddChild(const std::shared_ptr<INode>& node) = 0;
    virtual void RemoveChild(const std::shared_ptr<INode>& node) = 0;
    // Throws std::out_of_range when index is outside the children.
    virtual void RemoveChild(int index) = 0;
    virtual void RemoveChild(std::string_view name) = 0;
    virtual void RemoveFromParent() = 0;
    virtual std::shared_ptr<IVariable> GetVariable() const = 0;
    virtual void SetVariable(const Value& data) = 0;
    virtual void SetVariable(const std::shared_ptr<IVariable>& data) = 0;
    virtual bool IsHasChild(std::string_view name) const = 0;
    virtual std::shared_ptr<INode> GetChild(int index) const = 0;
    virtual std::vector<std::shared_ptr<INode>> GetAllChild() const = 0;
};

class Node : public Printer, public INode, public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    explicit Node(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const final { return name_; }
    void SetName(std::string name) final { name_ = std::move(name); }
    const std::string& FullPath() const final { return fullPath_; }
    std::shared_ptr<INode> Parent() const final { return parent_.lock(); }
    void SetParent(const std::shared_ptr<INode>& parent) final { parent_ = parent; }
    int ChildCount() const final { return static_cast<int>(children_.size()); }
    std::vector<std::shared_ptr<INode>> Children() const final { return children_; }
    void SetLogger(std::shared_ptr<ILogger> logger) final { logger_ = std::move(logger); }

    // Refused with an error line when the node already has a parent.
    void AddChild(const std::shared_ptr<INode>& node) final;
    // The removals leave the removed child's Parent as it was.
    void RemoveChild(const std::shared_ptr<INode>& node) final;
    void RemoveChild(int index) final;
    void RemoveChild(std::string_view name) final;
    void RemoveFromParent() final;

    // Placeholders every node answers the same way.
    std::shared_ptr<IVariable> GetVariable() const final { return nullptr; }
    void SetVariable(const Value&) final {}
    void SetVariable(const std::shared_ptr<IVariable>&) final {}
    bool IsHasChild(std::string_view) const final { return true; }
    std::shared_ptr<INode> GetChild(int) const final { return nullptr; }
    std::vector<std::shared_ptr<INode>> GetAllChild() const final { return {}; }

private:
    std::string name_;
    std::string fullPath_;
    std::weak_ptr<INode> parent_;
    std::vector<std::shared_ptr<INode>> children_;
};

}  // namespace GameMain::ECS
