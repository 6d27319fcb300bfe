-- CombatEntry: how the sample game reaches a combat match.
--   * Global.SceneBuilder.StartMatch(options, onEnd) starts a match; onEnd(result) is called once when it
--     ends (after options.duration seconds or when a camp's death counter reaches options.winScore)
--   * with the script setting start=combat the game goes straight into a match once the start-up chain
--     has handed over; combat.bots (per camp), combat.seconds, combat.score, combat.autoplay and
--     combat.quit (leave the game when the match ends) tune it
local Match = require "combat.Match"

local CombatEntry = {}

Global = Global or {}
Global.SceneBuilder = Global.SceneBuilder or {}

function Global.SceneBuilder.StartMatch(options, onEnd)
    return Match.Start(options or {}, onEnd)
end

local function setting(key)
    return Application.GetScriptSetting(key)
end

local function number(key, default)
    local text = setting(key)
    if text == nil then return default end
    local n = tonumber(text)
    if n == nil then
        Debug.LogError("[Combat] script setting " .. key .. "=" .. text .. " is not a number; " .. default .. " is used")
        return default
    end
    return n
end

function CombatEntry.OptionsFromSettings()
    return {
        botsPerCamp = math.floor(number("combat.bots", 8)),
        duration = number("combat.seconds", 300),
        winScore = math.floor(number("combat.score", 1000)),
        autoplay = setting("combat.autoplay") ~= "0",
        seed = math.floor(number("combat.seed", 7)),
    }
end

if setting("start") == "combat" then
    -- After the net handle: the scripts' own start has run by the first timer tick.
    Entry.TimerMgr:AddTimer(100, function()
        Global.SceneBuilder.StartMatch(CombatEntry.OptionsFromSettings(), function(result)
            if setting("combat.quit") == "1" then Application.Quit() end
        end)
    end)
end

return CombatEntry
