// MyOpenGL: "GameMain.ECS.MyOpenGL", screen-space outlines for debugging: rectangles and ellipses as
// wire-frame lines in coordinates divided by the screen size (0..1 across the screen), in the colour
// set on the material's "_Color".
//
// The engine has no line renderer of its own, so the lines a frame asked for are kept here as that
// frame's record — what a window would draw; the record starts empty again in the next frame. Nothing
// is drawn without a material.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/math.h"

namespace GameMain::ECS {

class MyOpenGL : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.MyOpenGL")

public:
    struct Line {
        engine::Vector2 from, to;  // screen fractions
        engine::Color color;
    };

    MyOpenGL() { SetCallbacks(0); }

    std::shared_ptr<engine::Material> mat;

    // The outline of a screen rectangle (pixels).
    void DrawRect(engine::Rect rect, engine::Color color);
    // The outline of an ellipse as `smooth` straight segments, the last one closing the loop.
    void DrawScreenEllipse(engine::Vector2 center, float xRadius, float yRadius, engine::Color color,
                           int smooth);
    // Does nothing: world-space lines are not drawn by the console.
    void DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color, float duration) {}

    // The lines drawn in the current frame.
    const std::vector<Line>& lines() const;

private:
    // Starts a frame's record (clearing the last one) and sets the material's colour; false without one.
    bool Begin(engine::Color color);
    void Segment(engine::Vector2 a, engine::Vector2 b, engine::Color color);

    std::vector<Line> lines_;
    long long frame_ = -1;  // the frame lines_ belongs to
};

}  // namespace GameMain::ECS
