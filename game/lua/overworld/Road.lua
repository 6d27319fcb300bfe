-- Road: the overworld's road as the scripts drive it, and the handlers of Global.GameMgr the native
-- stage and games call ("Global.GameMgr.OnStartNewGame", the Translate reports, the museum's rewards
-- and statistics, the paper's success).
--
-- One station at a time: Rules.NextStation() names it, GameMgr.NextGamePrepare(lastType, type) lets
-- the last one leave and brings it, and its OnStartNewGame starts what happens there: a Translate
-- deal, a small event at the signpost (Turn) or the mine (Dig), a paper sheet from the old man's box
-- (Box). A museum visit opens the museum over the road, and the road goes on when the visit is over.
local Json = require "game.Json"
local Rules = require "overworld.Rules"
local AutoPlay = require "overworld.AutoPlay"
local MuseumVisit = require "overworld.MuseumVisit"
local PaperSheet = require "overworld.PaperSheet"
local Tour = require "game.Tour"

local Road = {}

local mgr
local lastType = 0
local current
local restarted = false
local finished = 0  -- stations the road has been through

local function Log(fmt, ...)
    Debug.Log("[Road] " .. string.format(fmt, ...))
end

-- Once per process: a login runs the scripts' start again, and the road is already under way.
function Road.Start()
    if mgr then return end
    mgr = Entry.GameMgr
    if not mgr then
        Debug.LogError("[Road] there is no Entry.GameMgr; the road stays empty")
        return
    end
    local context = GameContext.Inst
    if not context:GP("MuseumId") then context:AP("MuseumId", Int64(1)) end
    -- The animation events travel through the game context; the road notes them as they pass.
    for _, event in ipairs({ "Event_OnRoleAniOpenbox", "Event_OnBoxAniOpen", "Event_OnCarEnter" }) do
        context:AttachMethod(event, function() Log("%s", event) end)
    end
    mgr:ChangeBg()
    Road.Next()
end

-- The next station of the rule set.
function Road.Next()
    if current then finished = finished + 1 end
    if Tour.RoadDone(finished) then
        Log("the road is done after %d stations", finished)
        Tour.Finish()
        return
    end
    current = Rules.NextStation()
    if current == "Museum" then
        MuseumVisit.Start(mgr, Road.Next)
        return
    end
    if current == "Combat" then
        Log("the combat station")
        Rules.StartCombatMatch(Road.Next)
        return
    end
    local type = Rules.Type[current]
    Log("NextGamePrepare(%d, %d)", lastType, type)
    mgr:NextGamePrepare(lastType, type)
    lastType = type
end

-- A short pause at a station, then on.
local function MoveOn(seconds)
    AutoPlay.After(seconds or 0.5, Road.Next)
end

local function TapACard()
    if not AutoPlay.on then return end
    AutoPlay.After(0.6, function()
        local cards = mgr.mGameTranslate.mCards
        if #cards == 0 then return end
        local slot = Rules.PickSlot(#cards)
        AutoPlay.TapWorld(Camera.main, cards[slot].transform.position, "card " .. slot)
    end)
end

Global = Global or {}
Global.GameMgr = Global.GameMgr or {}
local G = Global.GameMgr

function G.OnStartNewGame(self)
    if PaperSheet.OnBoxArrived() then return end
    Log("OnStartNewGame: %s", current)
    if current == "Translate" then
        local cards = Rules.Cards()
        restarted = false
        Log("initTranslateModule %s", cards)
        mgr:initTranslateModule(cards)
        Tour.PictureAfter(0.3, "translate-cards")
        TapACard()
    elseif current == "Turn" then
        -- The signpost turns the road: a stone for the traveller.
        Log("the signpost pays %s", tostring(Rules.Pay(EM_TRANSLATE_REWARD.RewardStone, 1)))
        Tour.Picture("signpost")
        MoveOn(1.0)
    elseif current == "Dig" then
        -- The mine: the stones shatter (a copy of the effect from the pool) and pay.
        local effect = Entry.GameObjPool:GetPooledObject("Shitou_Sui_ef")
        if effect then AutoPlay.After(1.0, function() Entry.GameObjPool:RecyclePooledObject(effect) end) end
        Log("the mine pays %s", tostring(Rules.Pay(EM_TRANSLATE_REWARD.RewardStone, 3)))
        Tour.Picture("mine")
        MoveOn(1.2)
    elseif current == "Box" then
        PaperSheet.Start(mgr, function()
            Log("the paper sheet pays %s", tostring(Rules.Pay(EM_TRANSLATE_REWARD.RewardStone, Rules.PaperReward)))
            MoveOn(0.5)
        end)
    end
end

function G.onTranslateGameSucc(self, result)
    Log("onTranslateGameSucc %s", result)
    Tour.Picture("translate-reward")
    local r = Json.Decode(result)
    if r then
        Rules.Pay(r.rewardType, r.count)
        Log("reward %d credited: %s in the purse", r.rewardType, tostring(Rules.Balance(r.rewardType)))
    end
    MoveOn(0.5)
end

function G.onTranslateGameFail(self)
    Log("onTranslateGameFail")
    if restarted then
        MoveOn(0.5)
        return
    end
    -- One more pick among the three untouched slots.
    restarted = true
    mgr:RestartTranslateModule()
    TapACard()
end

function G.onPaperGameSucc(self)
    Log("onPaperGameSucc")
    PaperSheet.Solved()
end

function G.OnAddMuseumReward(self, reward)
    MuseumVisit.OnReward(reward)
end

function G.OpenVisitStatistics(self, visit)
    MuseumVisit.OnStatistics(visit)
end

return Road
