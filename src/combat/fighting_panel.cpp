#include "combat/fighting_panel.h"

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/fire_components.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/health_component.h"
#include "combat/player_component.h"
#include "combat/robot_animator.h"
#include "combat/weapon_visuals.h"
#include "ecs/entity.h"
#include "ecs/method.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "lua/lua_mgr.h"
#include "ui/controller.h"
#include "ui/stage.h"
#include "ui/transition.h"
#include "ui/ui_button.h"
#include "ui/ui_component.h"
#include "ui/ui_image.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_root.h"
#include "ui/ui_text.h"

namespace Scripts {

using namespace GameMain::ECS;

CSFightingPanel* CSFightingPanel::Inst = nullptr;

CSFightingPanel::CSFightingPanel() {
    SetCallbacks(engine::kCallUpdate);
    Inst = this;
}

CSFightingPanel::~CSFightingPanel() {
    if (Inst == this) Inst = nullptr;
}

void CSFightingPanel::OnDestroy() {
    for (auto& unbind : unbinds_) unbind();
    unbinds_.clear();
    _JoyStick.reset();
    if (View) View->Dispose();
    View.reset();
}

void CSFightingPanel::MakeView() {
    View = ui::As<ui::UiComponent>(ui::UiPackage::CreateObject(kPackage, kComponent));
    if (!View) return;
    ui::UiRoot& root = ui::Stage::inst().root();
    View->MakeFullScreen();
    root.AddChild(View);
    View->AddRelation(&root, ui::RelationType::Size);
}

void CSFightingPanel::Awake() {
    EntityComponent::Awake();
    _CameraSensitivityProgress = AttatchP(EP::CameraSensitivityProgress, Value(50.0f));
    if (_CameraSensitivityProgress) _CameraSensitivityProgress->Storage();
    MakeView();
}

void CSFightingPanel::BindTexts(const std::shared_ptr<ui::UiButton>& button, const char* curProperty,
                                const char* maxProperty, std::shared_ptr<ui::UiTextField>& cur,
                                std::shared_ptr<ui::UiTextField>& max) {
    if (button) {
        cur = ui::As<ui::UiTextField>(button->GetChild("TxtCurBullet"));
        max = ui::As<ui::UiTextField>(button->GetChild("TxtMaxBullet"));
    }
    if (!_Fire) return;
    auto write = [](std::shared_ptr<ui::UiTextField>* field) {
        return MakeListener([field](std::string_view, const Value&, const Value& now) {
            if (*field) (*field)->set_text(now.ToString());
        });
    };
    for (auto [property, field] : {std::pair{curProperty, &cur}, std::pair{maxProperty, &max}}) {
        auto listener = write(field);
        _Fire->BindProperty(property, listener);
        unbinds_.push_back([fire = _Fire, name = std::string(property), listener] {
            if (fire) fire->UnbindProperty(name, listener);
        });
    }
}

void CSFightingPanel::Load() {
    if (View) {
        JoyBg = View->GetChild("JoyBg");
        JoyStick = ui::As<ui::UiImage>(View->GetChild("JoyStick"));
        CtrlGun = View->GetController("CtrlGun");
    }
    EntityPtr player;
    if (auto group = GroupOf(combat::GameCtxShared(), FPSInputComponent::kTypeName))
        player = group->GetFirstEntity();
    engine::GameObject* go = player ? player->SceneObject() : nullptr;
    if (!go) {
        combat::CombatLog().Error("CSFightingPanel: there is no player entity (with an FPSInputComponent)");
        return;
    }
    _Player = go->GetComponent<PlayerComponent>();
    _Animator = go->GetComponent<FPSAnimatorComponent>();
    _Input = go->GetComponent<FPSInputComponent>();
    _Health = go->GetComponent<HealthComponent>();
    _Fire = go->GetComponent<FPSFireComponent>();
    if (_Animator) CurUsingEquipmentID = _Animator->VarCurUsingEuipmentID;
    auto* yaw = go->GetComponent<MouseLookComponent>();
    engine::Transform* pos = go->transform()->Find("CameraPos");
    MouseLookComponent* pitch =
        pos ? pos->gameObject()->GetComponentInChildren<MouseLookComponent>() : nullptr;
    if (JoyBg && JoyStick)
        _JoyStick = std::make_unique<Scripts::JoyStick>(JoyBg, JoyStick, yaw, pitch, _Input.get(), 0, 0);

    if (View) HpProgressBar = ui::As<ui::UiProgressBar>(View->GetChild("HpProgressBar"));
    // The crosshair's behaviour sits on the player; its rectangle is the panel's "CrossHair".
    if (View && _Fire && _Fire->CrossHair) _Fire->CrossHair->SetRect(View->GetChild("CrossHair"));
    if (_Health) {
        if (HpProgressBar) HpProgressBar->set_value(_Health->CurrentHealthProgress());
        auto listener = MakeListener([this](std::string_view, const Value&, const Value& now) {
            if (HpProgressBar && now.kind() == ValueKind::Int32) HpProgressBar->set_value(now.AsInt32());
        });
        _Health->BindProperty(EP::CurrentHealthProgress, listener);
        unbinds_.push_back([health = _Health, listener] {
            if (health) health->UnbindProperty(EP::CurrentHealthProgress, listener);
        });
    }
    if (View) {
        BtnGun1 = ui::As<ui::UiButton>(View->GetChild("BtnGun1"));
        BtnGun2 = ui::As<ui::UiButton>(View->GetChild("BtnGun2"));
    }
    BindTexts(BtnGun1, EP::CurBulletCounterBig, EP::MaxBulletCounterBig, _TxtCurBulletBig, _TxtMaxBulletBig);
    BindTexts(BtnGun2, EP::CurBulletCounterSmall, EP::MaxBulletCounterSmall, _TxtCurBulletSmall,
              _TxtMaxBulletSmall);
    if (!View) return;

    for (const char* fire : {"BtnSmallFire", "BtnBigFire"})
        if (auto b = View->GetChild(fire)) {
            b->onTouchBegin.Add([this] {
                if (_Fire) _Fire->SetIsFire(true);
            });
            b->onTouchEnd.Add([this] {
                if (_Fire) _Fire->SetIsFire(false);
            });
        }
    if (auto b = View->GetChild("BtnReload"))
        b->onClick.Add([this] {
            if (_Animator) _Animator->IsReloading = !_Animator->IsReloading;
        });
    if (auto slider = ui::As<ui::UiSlider>(View->GetChild("SensitiveSlider"))) {
        if (_CameraSensitivityProgress) slider->set_value(_CameraSensitivityProgress->Float());
        std::weak_ptr<ui::UiSlider> weak = slider;
        slider->onChanged.Add([this, weak] {
            auto s = weak.lock();
            if (!s || !_CameraSensitivityProgress) return;
            _CameraSensitivityProgress->SetValue(Value(static_cast<float>(s->value())));
            _CameraSensitivityProgress->WriteToLocalStorage();
            ApplySensitivity();
        });
    }
    if (auto b = View->GetChild("BtnAim")) b->onClick.Add([this] { ToggleAim(); });
    if (auto b = View->GetChild("BtnJump"))
        b->onClick.Add([this] {
            if (_Input) _Input->IsJump = true;
        });
    if (auto b = View->GetChild("BtnCouch")) b->onClick.Add([] {});
    if (CtrlGun)
        CtrlGun->onChanged.Add([this] {
            int32_t selected = CtrlGun->selectedIndex();
            if (CurUsingEquipmentID) CurUsingEquipmentID->SetValue(Value(selected));
            if (_Animator && (_Animator->IsSwitching || _Animator->IsReloading)) return;
            int32_t pages = CtrlGun->pageCount();
            if (_Player && pages > 0) _Player->SwitchSelectedIndex = (selected + 1) % pages;
        });
    auto playOn = [this](const char* property, const char* transition, int32_t* counter) {
        ui::Transition* t = View->GetTransition(transition);
        std::shared_ptr<Context> ctx = combat::GameCtxShared();
        if (!ctx) return;
        auto listener = MakeListener([t, counter](std::string_view, const Value&, const Value&) {
            ++*counter;
            if (t) t->Play();
        });
        ctx->BindProperty(property, listener);
        unbinds_.push_back([weak = std::weak_ptr<Context>(ctx), name = std::string(property), listener] {
            if (auto c = weak.lock()) c->UnbindProperty(name, listener);
        });
    };
    playOn(GCP::IsShootTarget, "Hit", &HitPlays);
    playOn(GCP::IsPlayerHurt, "Hurt", &HurtPlays);
    if (CtrlGun && CurUsingEquipmentID && CurUsingEquipmentID->GetValue().kind() == ValueKind::Int32)
        CtrlGun->set_selectedIndex(CurUsingEquipmentID->GetValue().AsInt32());
    ApplySensitivity();
}

void CSFightingPanel::ApplySensitivity() {
    if (!_JoyStick || !_CameraSensitivityProgress) return;
    _JoyStick->CameraSensitivity =
        _CameraSensitivityProgress->Float() / 100.0f * _JoyStick->DefaultCameraSensitivity;
}

void CSFightingPanel::ToggleAim() {
    if (!_Animator) return;
    if (_Animator->CurrentAimMode == EM_AIM_MODE::Normal)
        _Animator->CurrentAimMode = EM_AIM_MODE::Aim_1;
    else if (_Animator->CurrentAimMode == EM_AIM_MODE::Aim_1)
        _Animator->CurrentAimMode = EM_AIM_MODE::Normal;
}

void CSFightingPanel::Update() {
    if (_JoyStick) _JoyStick->OnUpdate();
    auto p = engine::Application::platform();
    if (p == engine::Platform::WindowsEditor || p == engine::Platform::WindowsPlayer) DesktopKeys();
}

void CSFightingPanel::DesktopKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::R)) {
        if (CtrlGun && CtrlGun->pageCount() > 0)
            CtrlGun->set_selectedIndex((CtrlGun->selectedIndex() + 1) % CtrlGun->pageCount());
    } else if (Input::GetKeyDown(KeyCode::Q)) {
        ToggleAim();
    } else if (Input::GetKeyDown(KeyCode::E)) {
        if (_Animator) _Animator->IsReloading = !_Animator->IsReloading;
    } else if (Input::GetKeyDown(KeyCode::Y) || Input::GetKeyDown(KeyCode::U)) {
        bool moveBody = Input::GetKeyDown(KeyCode::Y);
        lua::LuaMgr* lua = combat::CombatHost::lua ? combat::CombatHost::lua() : nullptr;
        if (!lua) return;
        auto body = lua->GetVariable<EntityPtr>("Global.SceneBuilder._DeadBodyEntity");
        engine::GameObject* bodyGo = body && *body ? (*body)->SceneObject() : nullptr;
        if (!bodyGo) return;
        if (moveBody) {
            auto player = lua->GetVariable<EntityPtr>("Global.SceneBuilder._PlayerEntity");
            if (player && *player && (*player)->SceneObject())
                bodyGo->transform()->set_position((*player)->SceneObject()->transform()->position());
        } else if (auto* corpse = bodyGo->GetComponent<FPSDeadBodyComponent>()) {
            corpse->SetIsDead(true);
        }
    }
}

}  // namespace Scripts
