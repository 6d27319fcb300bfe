// CSFightingPanel: the combat HUD — the touch joystick, health and ammunition, the trigger, reload,
// aim, jump and gun buttons, the look-sensitivity slider and the hit and hurt effects. Its view is the
// component "FightingPanel" of the UI package "Fighting"; widgets are found by name, and a missing one
// only leaves its part out.
//
// The joystick has no per-frame caller of its own: the panel's frame step runs it (then, on Windows
// desktop builds, the development keys).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecs/entity_component.h"
#include "services/joystick.h"

namespace ui {
class Controller;
class UiButton;
class UiComponent;
class UiImage;
class UiObject;
class UiProgressBar;
class UiSlider;
class UiTextField;
}  // namespace ui

namespace Scripts {

class FPSAnimatorComponent;
class FPSFireComponent;
class FPSInputComponent;
class HealthComponent;
class PlayerComponent;

class CSFightingPanel : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.CSFightingPanel")
public:
    static constexpr const char* kPackage = "Fighting";
    static constexpr const char* kComponent = "FightingPanel";
    static CSFightingPanel* Inst;

    enum class EquiptmentType : int32_t { Rifle = 0, HandGun = 1 };

    CSFightingPanel();
    ~CSFightingPanel() override;

    std::shared_ptr<ui::UiComponent> View;
    std::shared_ptr<ui::UiObject> JoyBg;
    std::shared_ptr<ui::UiImage> JoyStick;
    ui::Controller* CtrlGun = nullptr;
    std::unique_ptr<Scripts::JoyStick> joyStick_;
    engine::Ref<PlayerComponent> player_;
    engine::Ref<FPSAnimatorComponent> animator_;
    engine::Ref<FPSFireComponent> fire_;
    engine::Ref<FPSInputComponent> input_;
    engine::Ref<HealthComponent> health_;
    GameMain::ECS::VariablePtr cameraSensitivityProgress_, CurUsingEquipmentID;
    std::shared_ptr<ui::UiButton> BtnGun1, BtnGun2;
    std::shared_ptr<ui::UiTextField> txtCurBulletBig_, txtMaxBulletBig_, txtCurBulletSmall_,
        txtMaxBulletSmall_;
    std::shared_ptr<ui::UiProgressBar> HpProgressBar;
    bool IsDifficult() const { return isDifficult_; }
    // Times each transition was played, for tests and the match's report.
    int32_t HitPlays = 0, HurtPlays = 0;

    void Awake() override;
    void Load() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeView();
    void BindTexts(const std::shared_ptr<ui::UiButton>& button, const char* curProperty,
                   const char* maxProperty, std::shared_ptr<ui::UiTextField>& cur,
                   std::shared_ptr<ui::UiTextField>& max);
    void ApplySensitivity();
    void ToggleAim();
    void DesktopKeys();
    bool isDifficult_ = false;
    // What the panel bound on the context and the player, undone when it goes: their listeners point
    // into the panel, and the context outlives every match.
    std::vector<std::function<void()>> unbinds_;
};

}  // namespace Scripts
