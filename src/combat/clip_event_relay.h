// ClipEventRelay: turns the clip events of an animated object into method calls. An event's function
// name is called as a method of the object's entity (whose containers a gun shares with its carrier),
// and, when the entity has no such method, as a method of the game context.
#pragma once

#include "ecs/entity_component.h"

namespace combat {

class ClipEventRelay : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.ClipEventRelay")
public:
    ClipEventRelay() { SetCallbacks(0); }
    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override;
};

// The object's relay, added when missing.
ClipEventRelay* EnsureRelay(engine::GameObject* go);

}  // namespace combat
