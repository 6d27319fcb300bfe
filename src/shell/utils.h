// Utils: static helpers shared by the scripts and the native game code.
//
//   GetTickCount          milliseconds since its first call (0 then), the clock the timers run on
//   AddMissingComponent   the object's T, added when missing
//   AniFinish             calls an action once an animator has played a state to its end
//   Shuffle               an in-place Fisher-Yates shuffle
//   WorldToUIPoint        a world point in the UI root's units (origin top-left, y down)
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "shell/shell_random.h"

namespace Scripts {

class Utils {
public:
    static int64_t GetTickCount();

    template <class T>
    static T* AddMissingComponent(engine::GameObject* obj) {
        if (!obj) return nullptr;
        T* found = obj->GetComponent<T>();
        return found ? found : obj->AddComponent<T>();
    }
    // By full type name, for the scripts.
    static engine::Component* AddMissingComponent(engine::GameObject* obj, const std::string& typeName);

    // From the next frame on, once per frame on the Entry component: when the animator's layer-0 state is
    // aniName with a normalised time above 1, `action` runs once. It stops when the animator goes away.
    static void AniFinish(engine::Animator* ani, const std::string& aniName, std::function<void()> action);

    template <class T>
    static void Shuffle(std::vector<T>& array) {
        for (size_t i = array.size(); i-- > 1;) {
            std::uniform_int_distribution<size_t> pick(0, i);
            std::swap(array[i], array[pick(ShellRandom())]);
        }
    }

    static engine::Vector2 WorldToUIPoint(engine::Vector3 pos);
};

}  // namespace Scripts
