/*
 * Holds no state: the one function makes a registration call for each of six component types, so a
 * type added to the services needs its own call here.
 */
#include "services/service_types.h"

#include "engine/type_registry.h"
#include "services/effect_behaviour.h"
#include "services/game_obj_pool.h"
#include "services/http_request.h"
#include "services/sound_behaviour.h"
#include "services/sound_mgr.h"
#include "services/touch_screen.h"

namespace services {

void RegisterServiceTypes() {
    using namespace Scripts;
    engine::RegisterComponent<SoundMgr>();
    engine::RegisterComponent<SoundBehaviour>();
    engine::RegisterComponent<EffectBehaviour>();
    engine::RegisterComponent<GameObjPool>();
    engine::RegisterComponent<HttpRequest>();
    engine::RegisterComponent<TouchScreen>();
}

}  // namespace services
