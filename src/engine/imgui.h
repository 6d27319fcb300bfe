// The immediate-mode GUI: widgets declared during a component's OnGUI, laid out in rows and columns.
//
//   gui::Window(id, rect, title, fn)     a movable window; fn lays out its content; returns the new rect
//   gui::Button / Label / Box            widgets; Button returns true in the pass it is pressed; Button and
//                                        Label also take a rectangle of their own
//   gui::BeginHorizontal / EndHorizontal, Space, FlexibleSpace, BeginScrollView / EndScrollView
//   gui::DragWindow()                    the window moves with a drag that starts on it
//   GuiStyle                             font size, colour, alignment of one widget
//   GuiService                           the pass's record: every widget with its rect, and the ways to
//                                        press one — by a click at a screen point or by its caption
//
// GUI coordinates have (0, 0) at the top-left of the screen, y downwards, in pixels. A press comes from a
// mouse or touch release inside a button, or from GuiService::PressButton (how tests and headless runs
// drive the GUI); it is seen by the next GUI pass. Without a window nothing is drawn; the record is the
// truth of what would be.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

namespace engine {

struct GuiStyle {
    enum class Align { Left, Center };
    int fontSize = 14;
    Color color = Color::white();
    Align align = Align::Left;
};

struct GuiWidget {
    enum class Kind { Window, Button, Label, Box };
    Kind kind;
    int windowId;
    Rect rect;
    std::string text;
    GuiStyle style;
};

class GuiService : public WorldService {
public:
    explicit GuiService(World& world);
    ~GuiService() override;
    void OnPhase(FramePhase phase) override;

    // The widgets of the last complete GUI pass, in the order they were declared.
    const std::vector<GuiWidget>& widgets() const { return last_; }
    const GuiWidget* FindWidget(std::string_view text) const;
    // Presses the first button with this caption in the next pass; false when the last pass had none.
    bool PressButton(std::string_view caption);
    // A click at a GUI point in the next pass.
    void ClickAt(Vector2 point);

    // Used by the gui:: functions during a pass.
    struct Layout;
    Layout& layout();
    bool ConsumePress(const Rect& rect, std::string_view caption);
    void Record(GuiWidget widget);

private:
    void ReadPointer();

    World& world_;
    std::vector<GuiWidget> current_, last_;
    std::string pressCaption_;
    bool pressCaptionPending_ = false;
    bool clickPending_ = false;
    Vector2 click_;
    std::vector<Layout*> layouts_;
    std::vector<std::unique_ptr<Layout>> groups_;
    friend struct GuiLayoutAccess;
};

namespace gui {

Rect Window(int id, Rect rect, std::string_view title, const std::function<void()>& content,
            const GuiStyle& titleStyle = {});
bool Button(std::string_view caption, const GuiStyle& style = {});
void Label(std::string_view text, const GuiStyle& style = {});
// At a given rectangle instead of the layout's next place.
bool Button(const Rect& rect, std::string_view caption, const GuiStyle& style = {});
void Label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
void Box(std::string_view text, const GuiStyle& style = {});
void BeginHorizontal();
void EndHorizontal();
void Space(float pixels);
void FlexibleSpace();
// A scroll view of the given height (0: the rest of the window); returns the scroll position.
Vector2 BeginScrollView(Vector2 scroll, float height = 0);
void EndScrollView();
void DragWindow();

}  // namespace gui

}  // namespace engine
