/*
 * Collects outlines as line segments for the current frame. Both shapes go through Begin, which
 * empties the list at the first call of a new frame, and then add their lines through Segment. A
 * frame that draws nothing does not reach Begin, so lines() compares the frame number itself
 * before it hands the list out.
 */
#include "ecs/console/my_opengl.h"

#include <cmath>

#include "engine/game_time.h"
#include "engine/screen.h"

namespace GameMain::ECS {

const std::vector<MyOpenGL::Line>& MyOpenGL::lines() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Line> kNone;
    return frame_ == engine::Time::frameCount() ? lines_ : kNone;
}

bool MyOpenGL::Begin(engine::Color color) {
    if (!mat) return false;
    const long long frame = engine::Time::frameCount();
    if (frame_ != frame) {
        lines_.clear();
        frame_ = frame;
    }
    mat->SetColor("_Color", color);
    return true;
}

void MyOpenGL::Segment(engine::Vector2 a, engine::Vector2 b, engine::Color color) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    lines_.push_back({{a.x / w, a.y / h}, {b.x / w, b.y / h}, color});
}

void MyOpenGL::DrawRect(engine::Rect rect, engine::Color color) {
    if (!Begin(color)) return;
    const engine::Vector2 a{rect.xMin(), rect.yMin()}, b{rect.xMax(), rect.yMin()};
    const engine::Vector2 c{rect.xMax(), rect.yMax()}, d{rect.xMin(), rect.yMax()};
    Segment(a, b, color);
    Segment(b, c, color);
    Segment(c, d, color);
    Segment(d, a, color);
}

void MyOpenGL::DrawScreenEllipse(engine::Vector2 center, float xRadius, float yRadius, engine::Color color,
                                 int smooth) {
    // smooth is tested first, so a bad value leaves record and material untouched and the division
    // below never meets zero.
    if (smooth <= 0 || !Begin(color)) return;
    auto point = [&](int k) {
        const double angle = 2.0 * M_PI * k / smooth;
        return engine::Vector2{center.x + xRadius * static_cast<float>(std::cos(angle)),
                               center.y + yRadius * static_cast<float>(std::sin(angle))};
    };
    // With smooth 4 the corners lie at 0, 90, 180 and 270 degrees, and the modulo leads the last
    // segment from corner 3 back to corner 0.
    for (int k = 0; k < smooth; ++k) Segment(point(k), point((k + 1) % smooth), color);
}

}  // namespace GameMain::ECS
