-- Game: what the sample game does once the native side hands over (the net handle).
--   * counts its launches in a property of the game context marked for storage: every write goes
--     through the storage adapter to the preferences, under "GameContext.LaunchCount" as "Int32|<n>"
--   * runs a repeating timer with arguments, which plays a click each time and stops itself
--   * quits on the back key (Escape), the one call the frame loop makes into the scripts by path
--   * closes the start-up chain's loading panel, and logs in when the package names a backend
--     (game/Login.lua): the chain then hands over a second time, logged in, and the scripts ask the
--     backend for their configuration and keys (game/Backend.lua)
--   * starts the overworld's road (overworld/Road.lua), which plays itself unless the script setting
--     autoplay is 0; the road's combat station plays a short match (combat/CombatEntry.lua) and goes
--     on when it is over. With the script setting start=combat the game goes straight into a match
--     instead of the road; with tour=N the road ends after N laps (game/Tour.lua).
local Road = require "overworld.Road"
local Rules = require "overworld.Rules"
local CombatEntry = require "combat.CombatEntry"
local Login = require "game.Login"
local Backend = require "game.Backend"
local Tour = require "game.Tour"
local AutoPlay = require "overworld.AutoPlay"

local Game = {}

local TICK_MS = 500
local TICKS = 5

Global = Global or {}
Global.GameMgr = Global.GameMgr or {}

function Global.GameMgr.OnExitGame(self)
    Debug.Log("[Game] back key: the game quits")
    Application.Quit()
end

function Game.Start()
    Debug.Log("[Game] net handle called: the scripts take over")
    -- The start-up chain leaves its loading panel up: it is the scripts' to close once they show the game
    -- (a tour keeps a picture of it first, taken when this frame is done).
    local loading = LoadingPanel.Inst
    if Tour.on and loading then
        Tour.Picture("loading")
        AutoPlay.After(0.01, function() loading:ClosePanel() end)
    elseif loading then
        loading:ClosePanel()
    end
    -- A login starts the scripts again in the same process: the context keeps the property by then.
    local context = GameContext.Inst
    local launches = context:GP("LaunchCount") or context:AP("LaunchCount", 0):Storage():ReadFromLocalStorage()
    Debug.Log("[Game] launches before this one: " .. launches.Value)
    launches.Value = launches.Value + 1

    -- The debug console keeps every line for the whole run unless told otherwise; a game that plays for
    -- hours keeps the last ones only.
    if Entry.Console then
        Entry.Console.restrictLogCount = true
        Entry.Console.maxLogs = 2000
    end
    if Entry.SoundMgr then Entry.SoundMgr:PlayBgMusic("bgm_main") end
    Game.ticks = 0
    Game.timer = Entry.TimerMgr:AddTimer(0, TICK_MS, Game.OnTick, "tick", TICKS)
    if Login.Needed() then
        Login.Show(Game.Play)
        Tour.PictureAfter(0.5, "login")
        return
    end
    Login.Close()
    if Login.player then Backend.Start() end
    Game.Play()
end

-- What the game plays once it is started (and logged in, when it logs in).
function Game.Play()
    if Application.GetScriptSetting("start") == "combat" then return end
    Rules.StartCombatMatch = Game.RoadMatch
    Road.Start()
end

-- The road's combat station: a short match with the autoplayed player, then the road goes on.
function Game.RoadMatch(done)
    local options = CombatEntry.OptionsFromSettings()
    options.botsPerCamp = math.floor(tonumber(Application.GetScriptSetting("road.combat.bots") or "") or Rules.MatchBots)
    options.duration = tonumber(Application.GetScriptSetting("road.combat.seconds") or "") or Rules.MatchSeconds
    Tour.PictureAfter(3, "combat")
    Global.SceneBuilder.StartMatch(options, function(result)
        Tour.MatchOver(result)
        done()
    end)
end

function Game.OnTick(label, count)
    Game.ticks = Game.ticks + 1
    Debug.Log(string.format("[Game] timer %s %d of %d", label, Game.ticks, count))
    if Entry.SoundMgr then Entry.SoundMgr:PlaySound("click") end
    if Game.ticks >= count then
        Entry.TimerMgr:DelTimer(Game.timer)
        Debug.Log("[Game] timer stopped")
    end
end

return Game
