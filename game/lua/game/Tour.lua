-- Tour: the whole sample game in one run, as ./run.sh plays it (script setting tour=N): N laps of the
-- road's stations and one station more, so the road goes on after the match; pictures of the key
-- moments (ScreenCapture, into the run's picture folder, numbered in order); at the end the wallet goes
-- to the backend, the summary is written and the game quits.
local Json = require "game.Json"
local AutoPlay = require "overworld.AutoPlay"
local Rules = require "overworld.Rules"
local Backend = require "game.Backend"
local Login = require "game.Login"

local Tour = {}

local laps = tonumber(Application.GetScriptSetting("tour") or "")
Tour.on = laps ~= nil and laps >= 1
Tour.laps = Tour.on and math.floor(laps) or 0

local pictures = 0
local match = nil
local finishing = false

local function Log(fmt, ...)
    Debug.Log("[Tour] " .. string.format(fmt, ...))
end

-- A picture of this frame, "<n>-<name>.png".
function Tour.Picture(name)
    if not Tour.on then return end
    pictures = pictures + 1
    local file = string.format("%02d-%s.png", pictures, name)
    if ScreenCapture.CaptureScreenshot(file) then Log("picture %s", file) end
end

function Tour.PictureAfter(seconds, name)
    if Tour.on then AutoPlay.After(seconds, function() Tour.Picture(name) end) end
end

function Tour.MatchOver(result)
    match = result
end

-- True once the road has played what the tour asks: the caller brings no further station.
function Tour.RoadDone(stationsPlayed)
    return Tour.on and stationsPlayed >= #Rules.Cycle * Tour.laps + 1
end

local function Counts(tally, order)
    local parts, total = {}, 0
    for _, name in ipairs(order) do
        if tally[name] then
            parts[#parts + 1] = string.format("%s %s", name, tostring(tally[name]))
            total = total + tally[name]
        end
    end
    return table.concat(parts, ", "), total
end

local function Summary(stored)
    local played, count = Counts(Rules.played, Rules.Cycle)
    Debug.Log(string.format("[Summary] stations played: %d (%s)", count, played))
    local earned = Counts(Rules.earned, { "Vip", "Redpacket", "Stone" })
    Debug.Log("[Summary] rewards this run: " .. (earned ~= "" and earned or "none"))
    if match then
        Debug.Log(string.format("[Summary] match score: blue %d : %d red (kills) in %.0f s; the player hit %d of %d shots, died %d time(s)",
            match.redDead, match.blueDead, match.seconds, match.playerHits, match.playerShots, match.playerDeaths))
    else
        Debug.Log("[Summary] match score: no match was played")
    end
    local who = Login.player and string.format("logged in as %s (%s)", tostring(Login.player.nickName),
        tostring(Login.player.accountId)) or "not logged in"
    Debug.Log(string.format("[Summary] backend: %s; remote configuration %s; wallet %s", who,
        Backend.config and "applied" or "not fetched", stored and "stored" or "not stored"))
    Debug.Log(string.format("[Summary] pictures: %d", pictures))
end

-- The end of the road: the wallet to the backend (or not, without a login), the summary, the quit.
function Tour.Finish()
    if finishing then return end
    finishing = true
    Tour.Picture("the-end")
    local wallet = Json.Object("Vip", Rules.Balance(EM_TRANSLATE_REWARD.RewardVip),
        "Redpacket", Rules.Balance(EM_TRANSLATE_REWARD.RewardRedpacket),
        "Stone", Rules.Balance(EM_TRANSLATE_REWARD.RewardStone))
    local ended = false
    local function End(stored)
        if ended then return end
        ended = true
        Summary(stored)
        -- A frame for the last picture and lines, then the quit.
        AutoPlay.After(0.05, function() Application.Quit() end)
    end
    if Login.player then
        Backend.StoreWallet(Login.player, wallet, End)
        AutoPlay.After(10, function() End(false) end)  -- an answer that never comes
    else
        End(false)
    end
end

return Tour
