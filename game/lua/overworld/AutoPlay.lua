-- AutoPlay: the sample game playing itself. With the script setting autoplay on (the default; turn it
-- off with --script-setting autoplay=0) the overworld's scripts tap the cards, the museum's rewards and
-- the paper's faces where a player's finger would: touches queued on the engine's input at the screen
-- points of those objects, which then travel the same way as a real finger's (TouchScreen, the stage,
-- a ray from the camera). Without it the road waits for the player at every pick.
local AutoPlay = {}

local setting = Application.GetScriptSetting("autoplay")
AutoPlay.on = setting == nil or setting ~= "0"

-- The waits are tweens of game time: they belong to the world, so a login, which makes a new timer
-- manager, does not drop them.
local function Nothing() end

-- fn once, `seconds` from now.
function AutoPlay.After(seconds, fn)
    return TweenHelper.To(1, math.max(seconds, 0.001), Nothing, fn)
end

-- fn every `seconds` until it returns true; the returned tween stops it when killed.
function AutoPlay.Every(seconds, fn)
    local timer
    timer = TweenHelper.To(-1, seconds, function()
        if fn() then timer:Kill(false) end
    end, Nothing)
    return timer
end

function AutoPlay.TapScreen(x, y, label)
    Debug.Log(string.format("[AutoPlay] tap %s at (%.0f, %.0f)", label, x, y))
    Input.QueueTouch("Began", 0, x, y)
    AutoPlay.After(0.05, function() Input.QueueTouch("Ended", 0, x, y) end)
end

-- A tap on a point of the scene as the camera shows it.
function AutoPlay.TapWorld(camera, position, label)
    local screen = camera:WorldToScreenPoint(position)
    AutoPlay.TapScreen(screen.x, screen.y, label)
end

-- A finger drawn from one height of the screen to another.
function AutoPlay.Drag(x, fromY, toY)
    Debug.Log(string.format("[AutoPlay] drag from (%.0f, %.0f) to (%.0f, %.0f)", x, fromY, x, toY))
    Input.QueueTouch("Began", 0, x, fromY)
    AutoPlay.After(0.05, function() Input.QueueTouch("Moved", 0, x, (fromY + toY) / 2) end)
    AutoPlay.After(0.10, function() Input.QueueTouch("Moved", 0, x, toY) end)
    AutoPlay.After(0.15, function() Input.QueueTouch("Ended", 0, x, toY) end)
end

return AutoPlay
