-- Rules: the sample game's rule set for the road. It chooses the next station, deals the Translate
-- cards, pays rewards into stored properties of the game context, lays out the museum's relics, sends
-- visitor groups and hands out paper sheets. The native games show and report; everything decided is
-- here.
local Json = require "game.Json"

local Rules = {}

-- The road's stations in turn. "Museum" is a visit, not a road station; "Combat" is the hook where the
-- combat mode joins the road: the rule set chooses it only once Rules.StartCombatMatch is set, to a
-- function(done) that starts a match and calls done() when the match is over.
Rules.Cycle = { "Translate", "Turn", "Box", "Museum", "Dig", "Combat" }
Rules.StartCombatMatch = nil

Rules.Type = {
    Translate = EM_GAME_TYPE.Translate, Turn = EM_GAME_TYPE.Turn, Dig = EM_GAME_TYPE.Dig,
    Box = EM_GAME_TYPE.Box, Museum = EM_GAME_TYPE.Museum,
}

local step = 0
local deals = 0

-- What this run has played and earned: station -> visits, purse -> amount.
Rules.played = {}
Rules.earned = {}

function Rules.NextStation()
    for _ = 1, #Rules.Cycle do
        step = step % #Rules.Cycle + 1
        local station = Rules.Cycle[step]
        if station ~= "Combat" or Rules.StartCombatMatch then
            Rules.played[station] = (Rules.played[station] or 0) + 1
            return station
        end
    end
end

-- ---- tuning from the backend's remote configuration ----------------------------------------------------

-- The road's match: its length in seconds and robots per camp.
Rules.MatchSeconds = 60
Rules.MatchBots = 4

-- Takes what the remote configuration sets (museumVisitSeconds, paperReward, matchSeconds,
-- matchBotsPerCamp); values of another kind or outside sane bounds are left as they were.
function Rules.Tune(config)
    local function number(key, low, high)
        local v = config[key]
        if type(v) == "number" and v >= low and v <= high then return v end
        if v ~= nil then Debug.LogWarning("[Rules] remote configuration " .. key .. " is not used: " .. tostring(v)) end
    end
    Rules.VisitSeconds = math.floor(number("museumVisitSeconds", 5, 120) or Rules.VisitSeconds)
    Rules.PaperReward = number("paperReward", 0, 100) or Rules.PaperReward
    Rules.MatchSeconds = number("matchSeconds", 5, 600) or Rules.MatchSeconds
    Rules.MatchBots = math.floor(number("matchBotsPerCamp", 1, 8) or Rules.MatchBots)
end

-- ---- the wallet: stored properties of the game context ---------------------------------------------

local purses = { [EM_TRANSLATE_REWARD.RewardVip] = "Vip", [EM_TRANSLATE_REWARD.RewardRedpacket] = "Redpacket",
                 [EM_TRANSLATE_REWARD.RewardStone] = "Stone" }

local function Purse(name)
    local context = GameContext.Inst
    -- Amounts may be fractional (museum rewards): the purses hold Doubles, stored as "Double|<amount>".
    return context:GP(name) or context:AP(name, 0.0):Storage():ReadFromLocalStorage()
end

-- Credits an amount of a reward kind (EM_TRANSLATE_REWARD); returns the purse's new total.
function Rules.Pay(kind, count)
    local name = purses[kind]
    if not name or count <= 0 then return nil end
    local purse = Purse(name)
    purse.Value = purse.Value + count
    Rules.earned[name] = (Rules.earned[name] or 0) + count
    return purse.Value
end

function Rules.Balance(kind)
    local name = purses[kind]
    return name and Purse(name).Value or 0
end

-- ---- Translate ---------------------------------------------------------------------------------------

-- Four cards; every second deal hides a bomb first, which makes it a bomb deal.
function Rules.Cards()
    deals = deals + 1
    local cards = {}
    local kinds = { EM_TRANSLATE_REWARD.RewardVip, EM_TRANSLATE_REWARD.RewardRedpacket,
                    EM_TRANSLATE_REWARD.RewardStone, EM_TRANSLATE_REWARD.RewardVip }
    for i = 1, 4 do
        cards[i] = Json.Object("type", kinds[(i + deals) % 4 + 1], "value", (i + deals) % 3 + (i == 3 and 0.5 or 1))
    end
    if deals % 2 == 0 then cards[1] = Json.Object("type", EM_TRANSLATE_REWARD.Bobm, "value", 1) end
    return Json.Encode(cards)
end

-- The slot a player picks, 1 to the number of cards on the table.
function Rules.PickSlot(cardCount)
    return (deals % cardCount) + 1
end

-- ---- Museum ------------------------------------------------------------------------------------------

-- Relics 1 to 5 in the China room (two segments), 6 to 8 in the Louvre; their quality grows with the
-- stones earned.
function Rules.Relics()
    local quality = math.min(4, 1 + math.floor(Rules.Balance(EM_TRANSLATE_REWARD.RewardStone) / 10))
    local rooms = { {}, {} }
    for id = 1, 5 do rooms[1][id] = Json.Object("id", id, "type", quality) end
    for id = 6, 8 do rooms[2][#rooms[2] + 1] = Json.Object("id", id, "type", EM_RELIC_TYPE.Poor) end
    return Json.Encode(rooms)
end

Rules.VisitSeconds = 20

function Rules.Visitors()
    return Json.Encode({
        Json.Object("type", 1, "vipValue", 6, "redValue", 0, "name", "a teacher"),
        Json.Object("type", 3, "vipValue", 2, "redValue", 4, "name", "a student"),
    })
end

-- ---- Paper -------------------------------------------------------------------------------------------

-- The sheet of the sample scene: three flaps round a middle square and two corners; the top flap
-- first, then the left, then the right.
function Rules.PaperSheet()
    local sheet = Json.Object(
        "1", Json.Object("type", 1, "name", "Face_left", "attach", "4", "rotatePoint", "Dot_left"),
        "2", Json.Object("type", 1, "name", "Face_right", "attach", "5", "rotatePoint", "Dot_right"),
        "3", Json.Object("type", 1, "name", "Face_top", "attach", "4_5", "rotatePoint", "Dot_top"),
        "4", Json.Object("type", 2, "name", "Corner_left", "attach", "1_3"),
        "5", Json.Object("type", 2, "name", "Corner_right", "attach", "2_3"))
    return Json.Encode(sheet), Json.Encode(Json.Object("winCondition", "3_1_2")), { 3, 1, 2 }
end

-- A folded sheet pays stones.
Rules.PaperReward = 5

return Rules
