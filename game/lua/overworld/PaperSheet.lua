-- PaperSheet: how the scripts start the Paper game. The stage does not (its initPaperModule does
-- nothing): at the old man's box (the Box station) the scripts add a GamePaper to the stage's object
-- once, with a TouchScreen of its own whose taps go to the paper; then every sheet is
-- GamePaper:NextGamePrepare() (the sheet before moves away, the box rolls in and calls
-- "Global.GameMgr.OnStartNewGame"), GamePaper:StartGame(sheet, relic) on that call, and after
-- "Global.GameMgr.onPaperGameSucc" SetGameActive(false), so that other boxes' clips leave it alone.
local Rules = require "overworld.Rules"
local AutoPlay = require "overworld.AutoPlay"
local Tour = require "game.Tour"

local PaperSheet = {}

local paper, camera, sheet, onSolved
local rolling = false

local function Log(fmt, ...)
    Debug.Log("[Paper] " .. string.format(fmt, ...))
end

local function Face(index)
    for _, face in ipairs(paper.planeDatas) do
        if face.index == index then return face end
    end
end

-- Taps the faces in the order given, each once the one before has turned.
local function FoldInOrder(order)
    local next = 1
    AutoPlay.Every(0.25, function()
        if next > #order then return true end
        if paper.isRotation or not paper.isCanTouch then return false end
        local face = Face(order[next])
        AutoPlay.TapWorld(camera, face.hostTF.position, "face " .. order[next])
        next = next + 1
        return false
    end)
end

function PaperSheet.Start(mgr, solved)
    onSolved = solved
    if not paper then
        local stage = mgr.gameObject
        paper = stage:AddComponent("Scripts.GamePaper")
        local touch = stage:AddComponent("Scripts.TouchScreen")
        touch.OnTouchStart = function(pos) paper:OnTouchStart(pos) end
        camera = GameMain.ECS.Assist.FindSceneObject(stage, "Camera_ZZ"):GetComponent("Engine.Camera")
        sheet = GameMain.ECS.Assist.FindSceneObject(stage, "Origami_1")
    end
    rolling = true
    -- A new GamePaper finds its scene before its first frame.
    AutoPlay.After(0.05, function()
        Log("NextGamePrepare")
        paper:NextGamePrepare()
    end)
end

-- The paper's box has rolled in: true when the call was the paper's.
function PaperSheet.OnBoxArrived()
    if not rolling then return false end
    rolling = false
    local sheet, relic, order = Rules.PaperSheet()
    Log("StartGame %s %s", sheet, relic)
    paper:StartGame(sheet, relic)
    if AutoPlay.on then FoldInOrder(order) end
    Tour.PictureAfter(1.6, "paper")
    return true
end

-- The folded sheet stays in view while the box opens, then is put away (the next StartGame shows it
-- again, laid out flat), so the camera over the road shows nothing until the next sheet.
function PaperSheet.Solved()
    paper:SetGameActive(false)
    AutoPlay.After(1.0, function()
        if sheet then sheet:SetActive(false) end
    end)
    if onSolved then onSolved() end
end

return PaperSheet
