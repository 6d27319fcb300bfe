/*
 * Builds full-screen views from a UI package and passes the loading panel's progress on to a
 * listener. Each panel's Awake makes the view, sets IsTop and then calls InitPanel, which reads
 * IsTop once to choose the sorting order, so that order matters. Changes to the bar or title end
 * in Tell. Missing views and widgets are null pointers that the methods test before use.
 */
#include "shell/panels.h"

#include "sdk/sdk_assist.h"
#include "ui/stage.h"
#include "ui/ui_button.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_root.h"
#include "ui/ui_text.h"

namespace Scripts {

LoadingPanel* LoadingPanel::Inst = nullptr;
LoginPanel* LoginPanel::Inst = nullptr;
std::function<void(double, const std::string&)> LoadingPanel::ProgressListener;

namespace {

constexpr const char* kPackage = "Loading";

}  // namespace

void PanelComponent::MakeView(const char* componentName) {
    view_ = ui::As<ui::UiComponent>(ui::UiPackage::CreateObject(kPackage, componentName));
}

void PanelComponent::InitPanel() {
    Title = TypeName();
    if (!view_) return;
    ui::UiRoot& root = ui::Stage::inst().root();
    view_->MakeFullScreen();
    root.AddChild(view_);
    if (IsTop) view_->set_sortingOrder(1);
    view_->AddRelation(&root, ui::RelationType::Size);
}

void PanelComponent::ClosePanel() {
    // Only hides the view; it stays on the root until OnDestroy disposes of it.
    if (view_) view_->set_visible(false);
}

void PanelComponent::OnDestroy() {
    if (view_) view_->Dispose();
    view_.reset();
}

// ---- the loading panel --------------------------------------------------------------------------------

LoadingPanel::~LoadingPanel() {
    // The test keeps the end of one panel from clearing a pointer that already names another.
    if (Inst == this) Inst = nullptr;
}

void LoadingPanel::Awake() {
    EntityComponent::Awake();
    MakeView("LoadingPanel");
    if (view_) {
        ProgressBar = ui::As<ui::UiProgressBar>(view_->GetChild("ProgressBar"));
        LoadingTitle = ui::As<ui::UiRichTextField>(view_->GetChild("LoadingTitle"));
    }
    IsTop = true;
    InitPanel();
    sdk::SDKAssist::umEvent({"Loading2", "null"});
}

void LoadingPanel::SetLoadingTitle(const std::string& title) {
    if (!LoadingTitle) return;
    LoadingTitle->set_text(title);
    Tell();
}

void LoadingPanel::SetBar(double value) {
    if (!ProgressBar) return;
    ProgressBar->set_value(value);
    Tell();
}

void LoadingPanel::LoadingAt0() {
    SetBar(0);
}

void LoadingPanel::LoadingAt(float progess) {
    SetBar(static_cast<double>(progess) * 100.0);
}

void LoadingPanel::LoadingAt2(float progess, int fCount, int fIndex) {
    if (fCount <= 0) return;  // no items: nothing to show progress of
    double count = fCount;
    // With fCount 4, fIndex 1 and progess 0.5 this is 12.5 + 25 = 37.5. count is a double because
    // fIndex / fCount in integers would be 0 for every index below fCount.
    SetBar(100.0 / count * progess + fIndex / count * 100.0);
}

void LoadingPanel::LoadingAt100() {
    // Sets both widgets directly and tells once, so the listener doesn't get the new title paired
    // with the old bar value.
    if (LoadingTitle) LoadingTitle->set_text("加载完成！");
    if (ProgressBar) ProgressBar->set_value(100);
    Tell();
}

double LoadingPanel::progress() const {
    return ProgressBar ? ProgressBar->value() : 0;
}

std::string LoadingPanel::title() const {
    return LoadingTitle ? LoadingTitle->text() : std::string();
}

void LoadingPanel::Tell() {
    // Awake does not set Inst, so changes made before Inst points to this panel go unreported.
    if (ProgressListener && Inst == this) ProgressListener(progress(), title());
}

// ---- the login panel ----------------------------------------------------------------------------------

void LoginPanel::Awake() {
    EntityComponent::Awake();
    MakeView("LoginPanel");
    IsTop = true;
    InitPanel();
    sdk::SDKAssist::umEvent({"login", "null"});
    if (!view_) return;
    if (auto button = ui::As<ui::UiButton>(view_->GetChild("n4")))
        button->onClick.Add([] { sdk::SDKAssist::login(true); });
    n6 = view_->GetChild("n6");
    n7 = view_->GetChildByPath("n6.n7");
}

}  // namespace Scripts
