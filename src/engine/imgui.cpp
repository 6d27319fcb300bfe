/*
 * Lays out and records immediate-mode widgets, and tells buttons whether they were pressed. A
 * widget function takes the innermost group from the layout stack, places itself there or uses its
 * own rect, and adds a record to current_; a button then tries to consume the pending press. At
 * the Draw phase the record moves to last_, open groups and unused presses are dropped, and a
 * mouse release becomes a click for the next pass. A press is therefore answered by a later Button
 * call, not at the moment it is made.
 */
#include "engine/imgui.h"

#include <algorithm>

#include "engine/input.h"

namespace engine {

// One group of the layout: a window's content, a row, or a scroll view.
struct GuiService::Layout {
    int windowId = 0;
    bool horizontal = false;
    float x = 0, y = 0;       // where the next widget goes
    float left = 0, top = 0;  // the group's origin
    float width = 0;          // available width
    float extent = 0;         // the tallest widget of a row
};

namespace {

constexpr float kPadding = 4;

// An estimate, not a font measurement: "Play" at size 20 gives 4 * 20 * 0.6 + 8 = 56.
float TextWidth(std::string_view text, int fontSize) {
    size_t codePoints = 0;
    // UTF-8 continuation bytes start with the bits 10 and are skipped, so an accented letter of
    // two bytes counts once.
    for (unsigned char c : text) codePoints += (c & 0xC0) != 0x80;
    return codePoints * fontSize * 0.6f + 2 * kPadding;
}

// A drag spans many passes, so its state lives outside the window call. A windowId of -1 means no
// drag, so no window may use that id.
struct DragState {
    int windowId = -1;
    Vector2 lastPointer;
};

DragState gDrag;
// Set by Window only while its content runs; DragWindow does nothing without them.
GuiService::Layout* gWindowLayout = nullptr;
Rect* gWindowRect = nullptr;

GuiService& Service() { return World::Require().Service<GuiService>(); }

Vector2 PointerInGui(World& w) {
    Vector3 m = w.input().mousePosition();
    // Flips y, since the GUI counts it from the top: at screen height 720, a pointer y of 700
    // becomes 20.
    return {m.x, w.settings().screenHeight - m.y};
}

// Places a widget of the given size in the innermost group and returns its rect.
Rect Place(GuiService::Layout& l, float w, float h) {
    Rect r;
    // A row keeps the width asked for, while a column stretches each widget to at least the
    // group's width. In a column, a widget at y 10 with height 28 puts the next one at 42.
    if (l.horizontal) {
        r = {l.x, l.y, w, h};
        l.x += w + kPadding;
        l.extent = std::max(l.extent, h);
    } else {
        r = {l.x, l.y, std::max(w, l.width), h};
        l.y += h + kPadding;
    }
    return r;
}

}  // namespace

GuiService::GuiService(World& world) : world_(world) {}

GuiService::~GuiService() = default;

void GuiService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Draw) return;
    // The pass is over: its record becomes the one tests and the window read.
    last_ = std::move(current_);
    // A moved-from container has no promised content, so it is emptied explicitly.
    current_.clear();
    layouts_.clear();  // a group left open by a widget's owner does not leak into the next pass
    groups_.clear();
    // Clearing must come before ReadPointer(), which may set the click meant for the next pass.
    pressCaptionPending_ = false;
    clickPending_ = false;
    ReadPointer();
}

void GuiService::ReadPointer() {
    // A release this frame is a click for the next pass.
    InputState& in = world_.input();
    if (in.GetMouseButtonUp(0)) ClickAt(PointerInGui(world_));
}

const GuiWidget* GuiService::FindWidget(std::string_view text) const {
    for (const GuiWidget& w : last_)
        if (w.text == text) return &w;
    return nullptr;
}

// Searches the finished pass, so a caption not shown there is refused. The press goes to the next
// Button call with that caption, whichever window it is in.
bool GuiService::PressButton(std::string_view caption) {
    for (const GuiWidget& w : last_)
        if (w.kind == GuiWidget::Kind::Button && w.text == caption) {
            pressCaption_ = std::string(caption);
            pressCaptionPending_ = true;
            return true;
        }
    return false;
}

void GuiService::ClickAt(Vector2 point) {
    click_ = point;
    clickPending_ = true;
}

GuiService::Layout& GuiService::layout() {
    static Layout screen;
    // Outside any group, widgets get a screen-wide column at the origin. It is reset on each call,
    // so no position carries over.
    screen = Layout{0, false, 0, 0, 0, 0, static_cast<float>(world_.settings().screenWidth), 0};
    return layouts_.empty() ? screen : *layouts_.back();
}

// Taking a press also clears it, so among buttons with the same caption or overlapping rects only
// the first one called answers.
bool GuiService::ConsumePress(const Rect& rect, std::string_view caption) {
    if (pressCaptionPending_ && pressCaption_ == caption) {
        pressCaptionPending_ = false;
        return true;
    }
    if (clickPending_ && rect.Contains(click_)) {
        clickPending_ = false;
        return true;
    }
    return false;
}

void GuiService::Record(GuiWidget widget) { current_.push_back(std::move(widget)); }

struct GuiLayoutAccess {
    static std::vector<GuiService::Layout*>& Stack(GuiService& s) { return s.layouts_; }
    static std::vector<std::unique_ptr<GuiService::Layout>>& Groups(GuiService& s) { return s.groups_; }
};

namespace gui {

Rect Window(int id, Rect rect, std::string_view title, const std::function<void()>& content, const GuiStyle& titleStyle) {
    GuiService& s = Service();
    s.Record({GuiWidget::Kind::Window, id, rect, std::string(title), titleStyle});
    // This group is a local and not in groups_, so a surplus EndHorizontal() in the content finds
    // no match in Pop() and cannot remove it.
    GuiService::Layout l;
    l.windowId = id;
    l.left = l.x = rect.x + kPadding;
    // Content starts below the title: a rect at y 100 with title size 20 gives 100 + 20 + 8 = 128.
    l.top = l.y = rect.y + titleStyle.fontSize + 2 * kPadding;
    l.width = rect.width - 2 * kPadding;
    auto& stack = GuiLayoutAccess::Stack(s);
    stack.push_back(&l);
    // Saved so that a window opened inside another's content gives the outer one back its drag
    // target.
    GuiService::Layout* savedLayout = gWindowLayout;
    Rect* savedRect = gWindowRect;
    gWindowLayout = &l;
    // DragWindow() moves this by-value copy, so the caller must keep the returned rect and pass it
    // in again for the move to last.
    gWindowRect = &rect;
    if (content) content();
    gWindowLayout = savedLayout;
    gWindowRect = savedRect;
    stack.pop_back();
    return rect;
}

bool Button(std::string_view caption, const GuiStyle& style) {
    GuiService& s = Service();
    GuiService::Layout& l = s.layout();
    Rect r = Place(l, TextWidth(caption, style.fontSize), style.fontSize + 2 * kPadding);
    s.Record({GuiWidget::Kind::Button, l.windowId, r, std::string(caption), style});
    return s.ConsumePress(r, caption);
}

void Label(std::string_view text, const GuiStyle& style) {
    GuiService& s = Service();
    GuiService::Layout& l = s.layout();
    Rect r = Place(l, TextWidth(text, style.fontSize), style.fontSize + 2 * kPadding);
    s.Record({GuiWidget::Kind::Label, l.windowId, r, std::string(text), style});
}

bool Button(const Rect& rect, std::string_view caption, const GuiStyle& style) {
    GuiService& s = Service();
    // The explicit rect bypasses Place(), so the group's cursor stays put and only its window id
    // is used.
    s.Record({GuiWidget::Kind::Button, s.layout().windowId, rect, std::string(caption), style});
    return s.ConsumePress(rect, caption);
}

void Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiService& s = Service();
    s.Record({GuiWidget::Kind::Label, s.layout().windowId, rect, std::string(text), style});
}

void Box(std::string_view text, const GuiStyle& style) {
    GuiService& s = Service();
    GuiService::Layout& l = s.layout();
    // Three lines at size 16 make a box 3 * 18 + 8 = 62 high.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Rect r = Place(l, TextWidth(text, style.fontSize), lines * (style.fontSize + 2.0f) + 2 * kPadding);
    s.Record({GuiWidget::Kind::Box, l.windowId, r, std::string(text), style});
}

namespace {

void Push(bool horizontal) {
    GuiService& s = Service();
    GuiService::Layout& outer = s.layout();
    auto g = std::make_unique<GuiService::Layout>();
    g->windowId = outer.windowId;
    g->horizontal = horizontal;
    // Starts at the outer cursor without moving it; Pop() does that once the group's size is
    // known.
    g->left = g->x = outer.x;
    g->top = g->y = outer.y;
    g->width = outer.width;
    // The raw pointer is taken before the move below empties `g`.
    GuiLayoutAccess::Stack(s).push_back(g.get());
    GuiLayoutAccess::Groups(s).push_back(std::move(g));
}

void Pop() {
    GuiService& s = Service();
    auto& stack = GuiLayoutAccess::Stack(s);
    auto& groups = GuiLayoutAccess::Groups(s);
    if (stack.empty() || groups.empty() || stack.back() != groups.back().get()) return;  // unbalanced: ignored
    // Copied because groups_ owns the group and frees it two lines on.
    GuiService::Layout inner = *stack.back();
    stack.pop_back();
    groups.pop_back();
    GuiService::Layout& outer = s.layout();
    // A row is as high as its tallest widget, a column as far as its cursor ran: two widgets of
    // height 28 give 2 * (28 + 4) = 64.
    float height = inner.horizontal ? inner.extent : inner.y - inner.top;
    Place(outer, inner.horizontal ? inner.x - inner.left : inner.width, height);
}
}  // namespace

void BeginHorizontal() { Push(true); }
void EndHorizontal() { Pop(); }

void Space(float pixels) {
    // Moves the cursor along the group's own direction and records no widget.
    GuiService::Layout& l = Service().layout();
    if (l.horizontal) l.x += pixels;
    else l.y += pixels;
}

void FlexibleSpace() { Space(kPadding); }

// The content is laid out as a plain column, and the scroll position comes back unchanged.
Vector2 BeginScrollView(Vector2 scroll, float) {
    Push(false);
    return scroll;
}

void EndScrollView() { Pop(); }

void DragWindow() {
    if (!gWindowLayout || !gWindowRect) return;
    World& w = World::Require();
    InputState& in = w.input();
    Vector2 p = PointerInGui(w);
    int id = gWindowLayout->windowId;
    // Only a press inside the window starts a drag. From then on the id alone holds it, so a fast
    // pointer may leave the rect without losing the window.
    if (in.GetMouseButtonDown(0) && gWindowRect->Contains(p)) gDrag = {id, p};
    if (gDrag.windowId == id) {
        if (!in.GetMouseButton(0)) {
            gDrag.windowId = -1;
            return;
        }
        // Travel since the last call: a pointer going from (100, 50) to (110, 45) shifts the
        // window by 10 and -5.
        Vector2 d = p - gDrag.lastPointer;
        gWindowRect->x += d.x;
        gWindowRect->y += d.y;
        gDrag.lastPointer = p;
    }
}

}  // namespace gui

}  // namespace engine
