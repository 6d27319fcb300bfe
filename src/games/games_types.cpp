/*
 * Names the components to the engine's type registry and pairs a few of their members with text
 * names; the members named here are bound to Lua under the same names.
 */
#include "games/games_types.h"

#include "engine/type_registry.h"
#include "games/animator_component.h"
#include "games/game_mgr.h"
#include "games/game_museum.h"
#include "games/game_paper.h"
#include "games/game_translate.h"
#include "games/visitor_com.h"

namespace games {

void RegisterGamesTypes() {
    using namespace Scripts;
    engine::RegisterComponent<GameMgr>()
        .Field("IsSurprizeBtnVisible", &GameMgr::IsSurprizeBtnVisible)
        .Field("OpenPocket", &GameMgr::OpenPocket)
        .Field("RealLevel", &GameMgr::RealLevel)
        .Field("MaxTime", &GameMgr::MaxTime)
        .Field("RotSpeed", &GameMgr::RotSpeed);
    // No Field follows, so the registry is told the type alone and none of its members, mBoxAni or
    // mCards for instance.
    engine::RegisterComponent<GameTranslate>();
    engine::RegisterComponent<GameMuseum>().Field("mEndRoomOriginZ", &GameMuseum::mEndRoomOriginZ);
    engine::RegisterComponent<VisitorCom>().Field("mSpeed", &VisitorCom::mSpeed);
    engine::RegisterComponent<GamePaper>();
    engine::RegisterComponent<AnimatorComponent>();
}

}  // namespace games
