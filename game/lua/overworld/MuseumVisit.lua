-- MuseumVisit: a visit to the player's museum from the road. The museum opens with the rule set's
-- relics, a visitor group arrives by car, rewards dropped by the visitors are tapped where they land
-- (autoplay) or collected all at once at the end, and when the last visitor has left
-- ("Global.GameMgr.OpenVisitStatistics") the museum closes and the road goes on.
local Json = require "game.Json"
local Rules = require "overworld.Rules"
local AutoPlay = require "overworld.AutoPlay"
local Tour = require "game.Tour"

local MuseumVisit = {}

local mgr, onDone
local seen = {}  -- reward object -> the time it was first seen (they land 1.6 s after they drop)
local watcher

local function Log(fmt, ...)
    Debug.Log("[Museum] " .. string.format(fmt, ...))
end

-- Taps one reward that has landed, if there is one.
local function TapALandedReward()
    local museum = mgr.mMuseum
    for _, list in ipairs({ museum.mVipTrans, museum.mRedTrans }) do
        for _, reward in ipairs(list) do
            if not seen[reward] then
                seen[reward] = Time.time
            elseif Time.time - seen[reward] > 1.8 then
                seen[reward] = nil
                AutoPlay.TapWorld(Camera.main, reward.transform.position, "reward")
                return
            end
        end
    end
end

function MuseumVisit.Start(gameMgr, done)
    mgr, onDone = gameMgr, done
    local relics = Rules.Relics()
    Log("StartMuseum %s", relics)
    mgr:StartMuseum(relics)
    local visitors = Rules.Visitors()
    Log("OnAddVisitors %s for %d s", visitors, Rules.VisitSeconds)
    mgr:OnAddVisitors(visitors, Rules.VisitSeconds)
    Tour.PictureAfter(6, "museum")
    if not AutoPlay.on then return end
    -- A look along the corridor and into the next room while the car comes.
    AutoPlay.After(0.5, function() AutoPlay.Drag(540, 1000, 960) end)
    AutoPlay.After(1.5, function()
        Log("OnMoveMuseumRoom(1)")
        mgr:OnMoveMuseumRoom(1)
    end)
    AutoPlay.After(2.5, function()
        Log("OnMoveMuseumRoom(-1), in room %d", mgr:GetCurRoomIndex())
        mgr:OnMoveMuseumRoom(-1)
    end)
    watcher = AutoPlay.Every(0.25, function()
        if not watcher then return true end
        TapALandedReward()
    end)
end

function MuseumVisit.OnReward(reward)
    Log("OnAddMuseumReward %s", reward)
    local r = Json.Decode(reward)
    if r then Rules.Pay(r.rewardType, r.count) end
end

function MuseumVisit.OnStatistics(visit)
    Log("OpenVisitStatistics %s", visit)
    if watcher then watcher:Kill(false) end
    watcher = nil
    seen = {}
    -- What still lies on the floor is collected, one each tenth of a second, before the museum closes.
    mgr:OnRecycleAllReward()
    AutoPlay.After(1.0, function()
        Log("ExitMuseum")
        mgr:ExitMuseum()
        if onDone then onDone() end
    end)
end

return MuseumVisit
