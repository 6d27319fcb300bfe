// LuaSystem: a system whose phases a script writes, as a table of functions.
//
//   GameMain.ECS.LuaSystem(t [, className])   t may hold Initialize, Execute, Cleanup, TearDown (the
//                                             phases) and Activate, Deactivate, Clear (reactive control)
//
// Each hook is called as t.Hook(t, system) — `function t:Execute(sys)` in a script — after the system's
// own children ran that phase, so a script system that asks for its group in Initialize finds its
// children initialised. A missing hook is skipped. A hook that raises is logged with its traceback and
// the pass goes on with the next system. The class name (default "GameMain.ECS.LuaSystem") is what
// Call's missing-method line names. Main thread only.
#pragma once

#include <string>

#include "ecs/system.h"
#include "luabind/ref.h"

namespace GameMain::ECS {

class LuaSystem final : public EcsSystem, public IReactiveSystem {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.LuaSystem";

    // Use through std::make_shared.
    explicit LuaSystem(luabind::LuaRef table, std::string className = kTypeName);

    std::string_view ClassName() const override { return className_; }
    const luabind::LuaRef& Table() const { return table_; }

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;
    void Activate() override;
    void Deactivate() override;
    void Clear() override;

private:
    void CallHook(const char* name);

    luabind::LuaRef table_;
    std::string className_;
};

}  // namespace GameMain::ECS
