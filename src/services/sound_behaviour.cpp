/*
 * Turns an animation event's text into a playing sound: OnMessage finds the clip by name through
 * the current SoundMgr and passes it to OnFrameEvtPlaySound, which plays it. A missing clip or
 * audio source ends in a warning.
 */
#include "services/sound_behaviour.h"

#include "ecs/module_logs.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "services/sound_mgr.h"

namespace Scripts {

void SoundBehaviour::OnFrameEvtPlaySound(engine::AudioClipPtr clipObject) {
    auto* source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source) {
        ScriptLog::Inst().Warn("SoundBehaviour: '{0}' has no audio source", {gameObject()->name()});
        return;
    }
    source->set_clip(std::move(clipObject));
    source->Play();
}

bool SoundBehaviour::OnMessage(std::string_view method, const engine::MessageArg& arg) {
    if (method != "OnFrameEvtPlaySound") return false;
    const std::string name = arg.text();
    SoundMgr* mgr = SoundMgr::Main();
    engine::AudioClipPtr clip = mgr ? mgr->GetClip(name) : nullptr;
    if (!clip) {
        ScriptLog::Inst().Warn("SoundBehaviour: no sound clip '{0}' for '{1}'", {name, gameObject()->name()});
        // The message was meant for this component, so it counts as handled though nothing played.
        return true;
    }
    OnFrameEvtPlaySound(std::move(clip));
    return true;
}

}  // namespace Scripts
