/*
 * Builds the combat HUD and joins its widgets to the player's components. Awake creates the view
 * and the sensitivity property; Load then finds the player entity, fills the references and
 * attaches the handlers. State flows in through property listeners that update texts, the health
 * bar and transitions, and flows out as flags and values that the buttons set on the player's
 * components. Each listener on a property leaves an undo step in unbinds_, which OnDestroy runs.
 * Update drives the joystick and the desktop keys.
 */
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
    // A newer panel may already have taken Inst, so it is cleared only if it still points here.
    if (Inst == this) Inst = nullptr;
}

void CSFightingPanel::OnDestroy() {
    // Unbinding comes first, because the listeners write to this panel's fields. The joystick,
    // built on the view's widgets, goes before the view is disposed.
    for (auto& unbind : unbinds_) unbind();
    unbinds_.clear();
    joyStick_.reset();
    if (View) View->Dispose();
    View.reset();
}

void CSFightingPanel::MakeView() {
    View = ui::As<ui::UiComponent>(ui::UiPackage::CreateObject(kPackage, kComponent));
    // View stays null if the component cannot be made; the later code checks for that and leaves
    // the widgets out.
    if (!View) return;
    ui::UiRoot& root = ui::Stage::inst().root();
    View->MakeFullScreen();
    root.AddChild(View);
    View->AddRelation(&root, ui::RelationType::Size);
}

void CSFightingPanel::Awake() {
    EntityComponent::Awake();
    // The value is a percentage: 50 stands for half of the joystick's default sensitivity, as
    // ApplySensitivity computes it.
    cameraSensitivityProgress_ = AttatchP(EP::CameraSensitivityProgress, Value(50.0f));
    if (cameraSensitivityProgress_) cameraSensitivityProgress_->Storage();
    MakeView();
}

// The listeners keep the addresses of cur and max, so both must be fields of the panel. Locals
// would be gone by the time a bullet count changes.
void CSFightingPanel::BindTexts(const std::shared_ptr<ui::UiButton>& button, const char* curProperty,
                                const char* maxProperty, std::shared_ptr<ui::UiTextField>& cur,
                                std::shared_ptr<ui::UiTextField>& max) {
    if (button) {
        cur = ui::As<ui::UiTextField>(button->GetChild("TxtCurBullet"));
        max = ui::As<ui::UiTextField>(button->GetChild("TxtMaxBullet"));
    }
    if (!fire_) return;
    auto write = [](std::shared_ptr<ui::UiTextField>* field) {
        return MakeListener([field](std::string_view, const Value&, const Value& now) {
            if (*field) (*field)->set_text(now.ToString());
        });
    };
    for (auto [property, field] : {std::pair{curProperty, &cur}, std::pair{maxProperty, &max}}) {
        // The guns load their magazines before the panel does: show what they hold now, then each change.
        if (*field && fire_->IsHasProperty(property))
            (*field)->set_text(fire_->GetValue(property, Value()).ToString());
        auto listener = write(field);
        fire_->BindProperty(property, listener);
        // The same listener object is kept for unbinding, and the name is copied into a string.
        // The fire component may go before the panel, hence the check on the reference.
        unbinds_.push_back([fire = fire_, name = std::string(property), listener] {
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
    // The player is taken to be the first entity that has an FPSInputComponent. Without one Load
    // stops here, and Update still works since what it uses is checked for null.
    if (auto group = GroupOf(combat::GameCtxShared(), FPSInputComponent::kTypeName))
        player = group->GetFirstEntity();
    engine::GameObject* go = player ? player->SceneObject() : nullptr;
    if (!go) {
        combat::CombatLog().Error("CSFightingPanel: there is no player entity (with an FPSInputComponent)");
        return;
    }
    player_ = go->GetComponent<PlayerComponent>();
    animator_ = go->GetComponent<FPSAnimatorComponent>();
    input_ = go->GetComponent<FPSInputComponent>();
    health_ = go->GetComponent<HealthComponent>();
    fire_ = go->GetComponent<FPSFireComponent>();
    // This is the animator's own variable, not a copy of its value, so a gun chosen on the panel
    // is written where the animator keeps it.
    if (animator_) CurUsingEquipmentID = animator_->VarCurUsingEuipmentID;
    // The two look components are separate: yaw is on the player object itself, pitch on or below
    // its "CameraPos" child. Either may be null.
    auto* yaw = go->GetComponent<MouseLookComponent>();
    engine::Transform* pos = go->transform()->Find("CameraPos");
    MouseLookComponent* pitch =
        pos ? pos->gameObject()->GetComponentInChildren<MouseLookComponent>() : nullptr;
    // The class needs its qualified name, because inside the panel JoyStick names the image field.
    if (JoyBg && JoyStick)
        joyStick_ = std::make_unique<Scripts::JoyStick>(JoyBg, JoyStick, yaw, pitch, input_.get(), 0, 0);

    if (View) HpProgressBar = ui::As<ui::UiProgressBar>(View->GetChild("HpProgressBar"));
    // The crosshair's behaviour sits on the player; its rectangle is the panel's "CrossHair".
    if (View && fire_ && fire_->CrossHair) fire_->CrossHair->SetRect(View->GetChild("CrossHair"));
    // The bar is filled once from the component, since a listener reports later changes. Values
    // that are not Int32 are ignored.
    if (health_) {
        if (HpProgressBar) HpProgressBar->set_value(health_->CurrentHealthProgress());
        auto listener = MakeListener([this](std::string_view, const Value&, const Value& now) {
            if (HpProgressBar && now.kind() == ValueKind::Int32) HpProgressBar->set_value(now.AsInt32());
        });
        health_->BindProperty(EP::CurrentHealthProgress, listener);
        unbinds_.push_back([health = health_, listener] {
            if (health) health->UnbindProperty(EP::CurrentHealthProgress, listener);
        });
    }
    if (View) {
        BtnGun1 = ui::As<ui::UiButton>(View->GetChild("BtnGun1"));
        BtnGun2 = ui::As<ui::UiButton>(View->GetChild("BtnGun2"));
    }
    BindTexts(BtnGun1, EP::CurBulletCounterBig, EP::MaxBulletCounterBig, txtCurBulletBig_, txtMaxBulletBig_);
    BindTexts(BtnGun2, EP::CurBulletCounterSmall, EP::MaxBulletCounterSmall, txtCurBulletSmall_,
              txtMaxBulletSmall_);
    // The bindings above work without a view; everything below needs one.
    if (!View) return;

    // Both buttons work one trigger, so releasing either stops the fire even if the other is still
    // held. Off Android and iPhone, FPSFireComponent::Update reads the trigger from the "Fire"
    // input on every running frame instead.
    for (const char* fire : {"BtnSmallFire", "BtnBigFire"})
        if (auto b = View->GetChild(fire)) {
            b->onTouchBegin.Add([this] {
                if (fire_) fire_->SetIsFire(true);
            });
            b->onTouchEnd.Add([this] {
                if (fire_) fire_->SetIsFire(false);
            });
        }
    // Toggles the flag, so a second click before the reload ends clears it again.
    if (auto b = View->GetChild("BtnReload"))
        b->onClick.Add([this] {
            if (animator_) animator_->IsReloading = !animator_->IsReloading;
        });
    if (auto slider = ui::As<ui::UiSlider>(View->GetChild("SensitiveSlider"))) {
        // Set before the handler is attached, so showing the stored value does not write it back
        // to storage.
        if (cameraSensitivityProgress_) slider->set_value(cameraSensitivityProgress_->Float());
        // The slider holds this handler, so capturing a shared pointer to it would make a cycle
        // and keep the slider alive.
        std::weak_ptr<ui::UiSlider> weak = slider;
        slider->onChanged.Add([this, weak] {
            auto s = weak.lock();
            if (!s || !cameraSensitivityProgress_) return;
            cameraSensitivityProgress_->SetValue(Value(static_cast<float>(s->value())));
            cameraSensitivityProgress_->WriteToLocalStorage();
            ApplySensitivity();
        });
    }
    if (auto b = View->GetChild("BtnAim")) b->onClick.Add([this] { ToggleAim(); });
    if (auto b = View->GetChild("BtnJump"))
        b->onClick.Add([this] {
            if (input_) input_->IsJump = true;
        });
    if (auto b = View->GetChild("BtnCouch")) b->onClick.Add([] {});
    if (CtrlGun)
        CtrlGun->onChanged.Add([this] {
            // The gun variable follows the page in every case, but during a swap or reload
            // SwitchSelectedIndex is left alone. With two pages, choosing page 0 stores 0 in the
            // variable and 1 in SwitchSelectedIndex; choosing page 1 stores 1 and 0.
            int32_t selected = CtrlGun->selectedIndex();
            if (CurUsingEquipmentID) CurUsingEquipmentID->SetValue(Value(selected));
            if (animator_ && (animator_->IsSwitching || animator_->IsReloading)) return;
            int32_t pages = CtrlGun->pageCount();
            if (player_ && pages > 0) player_->SwitchSelectedIndex = (selected + 1) % pages;
        });
    // Plays a transition on each notice of a context property, whatever its value. The counter
    // rises even when the view lacks the transition.
    auto playOn = [this](const char* property, const char* transition, int32_t* counter) {
        ui::Transition* t = View->GetTransition(transition);
        std::shared_ptr<Context> ctx = combat::GameCtxShared();
        if (!ctx) return;
        auto listener = MakeListener([t, counter](std::string_view, const Value&, const Value&) {
            ++*counter;
            if (t) t->Play();
        });
        ctx->BindProperty(property, listener);
        // Holding the context weakly keeps the panel from prolonging its life; if it is already
        // gone there is nothing to undo.
        unbinds_.push_back([weak = std::weak_ptr<Context>(ctx), name = std::string(property), listener] {
            if (auto c = weak.lock()) c->UnbindProperty(name, listener);
        });
    };
    playOn(GCP::IsShootTarget, "Hit", &HitPlays);
    playOn(GCP::IsPlayerHurt, "Hurt", &HurtPlays);
    // The page handler is already attached here, so a page change raised by this line passes
    // through it as well.
    if (CtrlGun && CurUsingEquipmentID && CurUsingEquipmentID->GetValue().kind() == ValueKind::Int32)
        CtrlGun->set_selectedIndex(CurUsingEquipmentID->GetValue().AsInt32());
    // Needs both the joystick and the sensitivity property, so it runs once they have been set up.
    ApplySensitivity();
}

// Scales from the default and not from the current value, so repeated calls do not add up: 50
// gives half the default, 100 the full default.
void CSFightingPanel::ApplySensitivity() {
    if (!joyStick_ || !cameraSensitivityProgress_) return;
    joyStick_->CameraSensitivity =
        cameraSensitivityProgress_->Float() / 100.0f * joyStick_->DefaultCameraSensitivity;
}

void CSFightingPanel::ToggleAim() {
    if (!animator_) return;
    if (animator_->CurrentAimMode == EM_AIM_MODE::Normal)
        animator_->CurrentAimMode = EM_AIM_MODE::Aim_1;
    else if (animator_->CurrentAimMode == EM_AIM_MODE::Aim_1)
        animator_->CurrentAimMode = EM_AIM_MODE::Normal;
}

void CSFightingPanel::Update() {
    if (joyStick_) joyStick_->OnUpdate();
    auto p = engine::Application::platform();
    if (p == engine::Platform::WindowsEditor || p == engine::Platform::WindowsPlayer) DesktopKeys();
}

// The keys form one chain, so at most one of them acts per frame, with R tested first.
void CSFightingPanel::DesktopKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::R)) {
        // Goes through the controller, so the change takes the same path as a tap on the HUD. The
        // index wraps, from 1 to 0 with two pages, and the count check avoids a division by zero.
        if (CtrlGun && CtrlGun->pageCount() > 0)
            CtrlGun->set_selectedIndex((CtrlGun->selectedIndex() + 1) % CtrlGun->pageCount());
    } else if (Input::GetKeyDown(KeyCode::Q)) {
        ToggleAim();
    } else if (Input::GetKeyDown(KeyCode::E)) {
        if (animator_) animator_->IsReloading = !animator_->IsReloading;
    } else if (Input::GetKeyDown(KeyCode::Y) || Input::GetKeyDown(KeyCode::U)) {
        // Y wins if both keys go down in the same frame. Y moves the body to the player, U marks
        // it dead.
        bool moveBody = Input::GetKeyDown(KeyCode::Y);
        lua::LuaMgr* lua = combat::CombatHost::lua ? combat::CombatHost::lua() : nullptr;
        if (!lua) return;
        // The entities live in script variables, so both the variable and the entity in it may be
        // missing.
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
