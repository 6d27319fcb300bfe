// The start-up panels: full-screen views of the UI package "Loading" on the UI root.
//
//   PanelComponent   base: Title, IsTop, View; InitPanel puts the view on the root, full screen and sized
//                    with it (sorting order 1 when IsTop); ClosePanel hides it
//   CoverPanel       an empty member of the family
//   LoadingPanel     component "LoadingPanel": the progress bar "ProgressBar" (0-100) and the rich-text
//                    title "LoadingTitle"; LoadingPanel.Inst is the one the start-up chain made
//   LoginPanel       component "LoginPanel": its button "n4" asks the host for a WeChat login
//
// A panel whose package or children are missing stays without them (the toolkit logs what is missing);
// its operations then do what they can. The view goes away with the component.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ecs/entity_component.h"

namespace ui {
class UiComponent;
class UiObject;
class UiProgressBar;
class UiRichTextField;
}  // namespace ui

namespace Scripts {

class PanelComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.PanelComponent")

public:
    PanelComponent() { SetCallbacks(0); }

    std::string Title;
    bool IsTop = false;
    const std::shared_ptr<ui::UiComponent>& View() const { return view_; }

    void InitPanel();
    void ClosePanel();
    void OnDestroy() override;

protected:
    // The view from the package "Loading" and the component of that name.
    void MakeView(const char* componentName);
    std::shared_ptr<ui::UiComponent> view_;
};

class CoverPanel final : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.CoverPanel")
};

class LoadingPanel final : public PanelComponent {
    ENGINE_COMPONENT("LoadingPanel")

public:
    static LoadingPanel* Inst;
    // Told of every change of the bar (0-100) and of the title, so a headless run can print them.
    static std::function<void(double progress, const std::string& title)> ProgressListener;

    ~LoadingPanel() override;

    std::shared_ptr<ui::UiProgressBar> ProgressBar;
    std::shared_ptr<ui::UiRichTextField> LoadingTitle;

    void SetLoadingTitle(const std::string& title);
    void LoadingAt0();
    // progess in 0..1.
    void LoadingAt(float progess);
    // Item fIndex (0-based) of fCount at progess: 100 / fCount * progess + fIndex / fCount * 100.
    void LoadingAt2(float progess, int fCount, int fIndex);
    // Title "加载完成！", bar 100.
    void LoadingAt100();
    double progress() const;
    std::string title() const;

    void Awake() override;

private:
    void SetBar(double value);
    void Tell();
};

class LoginPanel final : public PanelComponent {
    ENGINE_COMPONENT("LoginPanel")

public:
    static LoginPanel* Inst;

    void Awake() override;

private:
    std::shared_ptr<ui::UiObject> n6, n7;
};

}  // namespace Scripts
