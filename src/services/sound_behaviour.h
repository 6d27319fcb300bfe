// SoundBehaviour: "Scripts.SoundBehaviour", plays a clip on its object's audio source when an animation
// event asks for it.
//
// A clip event reaches the object as the message "OnFrameEvtPlaySound"; the engine's events carry text,
// so the event's parameter names a clip of the sound bundle, found through SoundMgr::Main(). Native code
// and the scripts hand the clip itself to OnFrameEvtPlaySound.
#pragma once

#include <string_view>

#include "engine/audio_clip.h"
#include "engine/component.h"

namespace Scripts {

class SoundBehaviour : public engine::Component {
    ENGINE_COMPONENT("Scripts.SoundBehaviour")

public:
    SoundBehaviour() { SetCallbacks(0); }

    // Sets the clip on the object's audio source and plays it.
    void OnFrameEvtPlaySound(engine::AudioClipPtr clipObject);

    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override;
};

}  // namespace Scripts
