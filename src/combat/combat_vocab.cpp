/*
 * Turns aim and run modes into the text that completes animation group names, as in "FireAim_1"; a
 * value outside the enumeration gives an empty view.
 */
#include "combat/combat_vocab.h"

namespace Scripts {

std::string_view AimModeName(EM_AIM_MODE mode) {
    switch (mode) {
        case EM_AIM_MODE::Normal:
            return "Normal";
        case EM_AIM_MODE::Aim_1:
            return "Aim_1";
    }
    return "";
}

std::string_view RunStateName(EM_RUN_STATE state) {
    switch (state) {
        case EM_RUN_STATE::Walk:
            return "Walk";
        case EM_RUN_STATE::Run:
            return "Run";
    }
    return "";
}

}  // namespace Scripts
