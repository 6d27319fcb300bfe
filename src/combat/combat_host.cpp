/*
 * Holds the installed providers and reaches the game context through them, so that callers need
 * not know whether one exists. Its counter helper does nothing when there is no context.
 */
#include "combat/combat_host.h"

namespace combat {

std::function<std::shared_ptr<GameMain::ECS::Context>()> CombatHost::context;
std::function<GameMain::ECS::ICommonVarMethod*()> CombatHost::entry;
std::function<engine::GameObject*()> CombatHost::root;
std::function<lua::LuaMgr*()> CombatHost::lua;

std::shared_ptr<GameMain::ECS::Context> GameCtxShared() {
    return CombatHost::context ? CombatHost::context() : nullptr;
}

// The raw pointer carries no ownership; code that keeps the context takes GameCtxShared instead.
GameMain::ECS::Context* GameCtx() {
    return GameCtxShared().get();
}

void AddToContextCounter(const char* property, int32_t n) {
    GameMain::ECS::Context* ctx = GameCtx();
    if (!ctx) return;
    const auto& v =
        ctx->IsHasProperty(property) ? ctx->GP(property) : ctx->AP(property, GameMain::ECS::Value(0));
    if (!v) return;
    // A value of another kind counts as 0 and is replaced: adding 1 to a missing or text property
    // gives 1, and to an int 3 gives 4.
    int32_t now = v->GetValue().kind() == GameMain::ECS::ValueKind::Int32 ? v->GetValue().AsInt32() : 0;
    v->SetValue(GameMain::ECS::Value(now + n));
}

}  // namespace combat
