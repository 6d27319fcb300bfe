// Components that give scene objects Lua behaviour or script data.
//
//   LuaComponent        binds its object to the Lua table named ScriptName: Awake(component, object) when
//                       created, Update() every frame, Destroy() on OnDispose()
//   UserdataComponent   two untyped value slots the scripts and the games tag objects with
//   LuaListener         no state or behaviour; the start-up chain adds one
//   LuaCreator          no state or behaviour; visible to the scripts
#pragma once

#include <string>

#include "ecs/entity_component.h"
#include "ecs/value.h"
#include "luabind/ref.h"

namespace lua {

class LuaComponent final : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("LuaComponent")

public:
    LuaComponent() { SetCallbacks(engine::kCallUpdate); }

    std::string ScriptName() const { return scriptName_; }
    void SetScriptName(std::string name) { scriptName_ = std::move(name); }
    void OnDispose();

    void Awake() override;
    void Update() override;

private:
    std::string scriptName_;
    luabind::LuaRef scriptTable_;
    luabind::LuaFunction luaUpdate_;
    luabind::LuaFunction luaDestroy_;
};

class UserdataComponent final : public engine::Component {
    ENGINE_COMPONENT("UserdataComponent")

public:
    UserdataComponent() { SetCallbacks(0); }
    const GameMain::ECS::Value& UserData() const { return userData_; }
    void SetUserData(GameMain::ECS::Value v) { userData_ = std::move(v); }
    const GameMain::ECS::Value& UserData2() const { return userData2_; }
    void SetUserData2(GameMain::ECS::Value v) { userData2_ = std::move(v); }

private:
    GameMain::ECS::Value userData_;
    GameMain::ECS::Value userData2_;
};

class LuaListener final : public engine::Component {
    ENGINE_COMPONENT("LuaListener")
public:
    LuaListener() { SetCallbacks(0); }
};

class LuaCreator {};

// The Lua host's component types, for scene and template files.
void RegisterLuaTypes();

}  // namespace lua
