// AnimatorComponent: "Scripts.AnimatorComponent", on the overworld's animated objects. The clips' events
// at their key frames ("OnRoleAniOpenbox" on the role's "Openbox", "OnBoxAniOpen" on a box's "Open",
// "OnCarEnter" on the visitor car's "GetIn") reach it as messages, and it calls the game context's
// method of the same event ("Event_OnRoleAniOpenbox", "Event_OnBoxAniOpen", "Event_OnCarEnter") with
// no arguments, where the mini-games listen.
#pragma once

#include <string_view>

#include "engine/component.h"

namespace Scripts {

class AnimatorComponent : public engine::Component {
    ENGINE_COMPONENT("Scripts.AnimatorComponent")

public:
    AnimatorComponent() { SetCallbacks(0); }

    void OnRoleAniOpenbox();
    void OnBoxAniOpen();
    void OnCarEnter();
    void init() {}

    // The clip events by their function names.
    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override;
};

}  // namespace Scripts
