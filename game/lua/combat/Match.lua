-- Match: one combat match in the arena of the bundle combat.abpack.
--   * builds the arena, the player, the corpse and botsPerCamp robots of each camp, the HUD and the
--     combat systems under the game context's root feature
--   * counts the deaths of both camps (the context's BlueDeadCounter and RedDeadCounter, kept by the
--     health components), respawns a robot when it raises "OnAfterDead" and the player RebornInterval
--     seconds after its death
--   * ends after `duration` game seconds or when a camp's death counter reaches `winScore`, writes the
--     match's counters to the log and calls onEnd(result) once
local Autoplay = require "combat.Autoplay"

local Match = {}

local S = Scripts
local EEVT, GCP, AICond = S.EEVT, S.GCP, S.AICond

local BUNDLE = "combat.abpack"

-- The arena stands far from the overworld (beyond every camera's far plane), so neither scene's objects
-- show in the other's pictures and their colliders never meet.
local ARENA_ORIGIN = Vector3(0, 0, 3000)
-- The overworld's cameras, which give the screen to the player's view camera while a match runs.
local OVERWORLD_CAMERAS = { "Camera", "Camera_BG", "Camera_ZZ", "Camera_Museum" }

local function log(text) Debug.Log("[Combat] " .. text) end

local function setCounter(ctx, name, value)
    if ctx:IsHasProperty(name) then ctx:SP(name, value) else ctx:AP(name, value) end
end

local function counter(ctx, name)
    local v = ctx:GP(name)
    return v and v.Value or 0
end

-- Switches off the overworld's active cameras and returns them, for handBackCameras at the end.
local function takeOverCameras()
    local taken = {}
    local root = Entry.Inst and Entry.Inst.gameObject
    if not root then return taken end
    for _, name in ipairs(OVERWORLD_CAMERAS) do
        local go = GameMain.ECS.Assist.FindSceneObject(root, name)
        if go and go.activeSelf then
            go:SetActive(false)
            taken[#taken + 1] = go
        end
    end
    return taken
end

local function handBackCameras(taken)
    for _, go in ipairs(taken) do go:SetActive(true) end
end

local function loadBundle()
    local bundle = AssetBundle.LoadFromFile(S.Assist.SandBoxPath .. BUNDLE)
    if not bundle then bundle = AssetBundle.LoadFromFile(S.Assist.InPkgPath .. BUNDLE) end
    return bundle
end

-- The systems the combat components and the scripts share, under the root feature, and the one driver
-- that steps the current match: added with the first match and kept for the next ones (a feature keeps
-- its systems for good), idle while no match runs.
local shared = nil

local function addSystems(ctx)
    if shared then return end
    local root = ctx._System
    for _, make in ipairs({ S.WeaponSystem, S.CampSystem, S.InputSystem, S.MovementSystem, S.HealthSystem,
                            S.CollisionSystem, S.SensorSystem, S.AiSystem, S.ResourceSystem, S.LogicSystem }) do
        local sys = make()
        root:Add(sys, ctx)
        sys:Initialize()
    end
    local driver = GameMain.ECS.LuaSystem({ Execute = function()
        if Match.current then Match.current:Step() end
    end }, "Scripts.CombatMatch")
    root:Add(driver, ctx)
    shared = true
end

function Match.Start(options, onEnd)
    local m = setmetatable({}, { __index = Match })
    m.options = options
    m.onEnd = onEnd
    m.botsPerCamp = options.botsPerCamp or 8
    m.duration = options.duration or 300
    m.winScore = options.winScore or 1000
    m.respawns = 0
    m.playerDeaths = 0
    m.bots = {}
    m.over = false
    math.randomseed(options.seed or 7)

    m.bundle = loadBundle()
    if not m.bundle then
        Debug.LogError("[Combat] the bundle " .. BUNDLE .. " could not be loaded; no match")
        if onEnd then onEnd(nil) end
        return nil
    end
    ui.UiPackage.AddPackage(m.bundle)
    m.ctx = GameContext.Inst
    for _, name in ipairs({ GCP.BlueDeadCounter, GCP.RedDeadCounter, GCP.PlayerDefeatCounter }) do
        setCounter(m.ctx, name, 0)
    end
    setCounter(m.ctx, GCP.RobotCount, m.botsPerCamp * 2)
    setCounter(m.ctx, GCP.WinScore, m.winScore)
    setCounter(m.ctx, GCP.BornTime, 3)

    m.arena = GameObject.Instantiate(m.bundle:LoadTemplate("Arena"))
    -- Before its first frame, where its navigation mesh is built.
    m.arena.transform.position = ARENA_ORIGIN
    m.cameras = takeOverCameras()
    m.points = {
        respawn = { m.arena.transform:Find("Respawn_1"), m.arena.transform:Find("Respawn_2") },
        cruise = {},
    }
    for i = 1, 4 do m.points.cruise[i] = m.arena.transform:Find("Cruise_" .. i) end
    addSystems(m.ctx)
    m:SpawnPlayer()
    m:SpawnCorpse()
    for camp = 1, 2 do
        for i = 1, m.botsPerCamp do m:SpawnBot(camp, i) end
    end
    -- Every bot thinks twice a second.
    m.ctx:SP(GCP.Diffcult, true)
    m:MakeHud()
    m.startTime = Time.time
    log(string.format("match started: %d v %d, %d s, win score %d, autoplay %s", m.botsPerCamp, m.botsPerCamp,
        m.duration, m.winScore, tostring(options.autoplay)))
    Match.current = m
    return m
end

function Match:SpawnPlayer()
    local go = GameObject.Instantiate(self.bundle:LoadTemplate("Player"))
    local start = self.points.respawn[1].position + Vector3(-2, 0, 0)
    go.transform.position = start
    -- Facing the other camp across the arena.
    go.transform.eulerAngles = Vector3(0, 90, 0)
    self.playerEntity = self.ctx:CreateEntity(go)
    local animator = go:GetComponent("Scripts.FPSAnimatorComponent")
    for _, name in ipairs({ "Gun_Rifle", "Gun_Pistol" }) do
        local gun = go.transform:Find("CameraPos/ViewCamera/Gun/" .. name)
        if gun then
            animator:OnAddEquipment(name, gun.gameObject, gun:Find("Muzzle").gameObject, nil, nil)
        else
            Debug.LogError("[Combat] the player has no gun " .. name)
        end
    end
    local health = go:GetComponent("Scripts.HealthComponent")
    health.BornPos = start
    self.playerEntity:Load()
    health.Property.IsRunning = true
    self.player = { go = go, health = health, dieTime = nil,
                    rebornInterval = go:GetComponent("Scripts.PlayerComponent").RebornInterval }
    Global.SceneBuilder._PlayerEntity = self.playerEntity
end

function Match:SpawnCorpse()
    local go = GameObject.Instantiate(self.bundle:LoadTemplate("DeadBody"))
    -- Out of sight under the arena until a death moves it.
    go.transform.position = ARENA_ORIGIN + go.transform.position
    self.corpse = go
    self.corpseEntity = self.ctx:CreateEntity(go)
    self.corpseEntity:Load()
    Global.SceneBuilder._DeadBodyEntity = self.corpseEntity
end

function Match:SpawnBot(camp, index)
    local template = camp == 1 and "BlueRobot" or "RedRobot"
    local go = GameObject.Instantiate(self.bundle:LoadTemplate(template))
    local row, col = (index - 1) % 4, math.floor((index - 1) / 4)
    local start = self.points.respawn[camp].position + Vector3(col * 2 * (camp == 1 and 1 or -1), 0, (row - 1.5) * 3)
    go.transform.position = start
    local entity = self.ctx:CreateEntity(go)
    local gun = go.transform:Find("RobotGun")
    go:GetComponent("Scripts.RobotAnimatorComponent"):AddEquipment("Rifle", gun.gameObject, gun:Find("Muzzle").gameObject,
        nil, nil)
    local health = go:GetComponent("Scripts.HealthComponent")
    health.BornPos = start
    entity:Load()
    local board = go:GetComponent("Scripts.BlackBoard")
    local cruise = self.points.cruise[(index - 1) % #self.points.cruise + 1]
    board:AddData(AICond.Data.CruiseAreaTransform, cruise)
    board:AddData(AICond.Data.RespawnTransform_1, self.points.respawn[1])
    board:AddData(AICond.Data.RespawnTransform_2, self.points.respawn[2])
    local bot = { go = go, entity = entity, camp = camp, health = health,
                  agent = go:GetComponent("Scripts.FPSAgent"), fire = go:GetComponent("Scripts.RobotFireComponent") }
    health:AttachMethod(EEVT.OnAfterDead, function()
        self.respawns = self.respawns + 1
        health:Call(EEVT.OnReBorn, {})
    end)
    health.Property.IsRunning = true
    self.bots[#self.bots + 1] = bot
end

function Match:MakeHud()
    self.hud = self.arena:AddComponent("Scripts.CSFightingPanel")
    self.hud:Load()
    if self.options.autoplay then
        local enemies = {}
        for _, bot in ipairs(self.bots) do
            if bot.camp == 2 then enemies[#enemies + 1] = bot end
        end
        self.autoplay = Autoplay.New(self.player.go, enemies)
    end
end

function Match:Step()
    if self.over then return end
    if self.autoplay then self.autoplay:Step() end
    local p = self.player
    if not p.health.IsAlive then
        if not p.dieTime then
            p.dieTime = Time.time
            self.playerDeaths = self.playerDeaths + 1
            setCounter(self.ctx, GCP.PlayerDefeatCounter, self.playerDeaths)
        elseif Time.time - p.dieTime >= p.rebornInterval then
            p.dieTime = nil
            p.health:Call(EEVT.OnReBorn, {})
        end
    end
    local blue, red = counter(self.ctx, GCP.BlueDeadCounter), counter(self.ctx, GCP.RedDeadCounter)
    if Time.time - self.startTime >= self.duration or blue >= self.winScore or red >= self.winScore then
        self:Finish(blue, red)
    end
end

function Match:Report(blue, red)
    local replanned, plans, botShots, botHits = 0, 0, 0, 0
    for _, bot in ipairs(self.bots) do
        plans = plans + bot.agent.PlanCount
        botShots = botShots + bot.fire.ShotCount
        botHits = botHits + bot.fire.HitCount
        if bot.agent.PlanCount > 0 then replanned = replanned + 1 end
    end
    local fire = self.player.go:GetComponent("Scripts.FPSFireComponent")
    return {
        blueDead = blue, redDead = red, respawns = self.respawns, playerDeaths = self.playerDeaths,
        botsReplanned = replanned, bots = #self.bots, plans = plans,
        playerShots = fire.ShotCount, playerHits = fire.HitCount, botShots = botShots, botHits = botHits,
        hitEffects = self.hud.HitPlays, hurtEffects = self.hud.HurtPlays,
        seconds = Time.time - self.startTime,
    }
end

function Match:Finish(blue, red)
    self.over = true
    local r = self:Report(blue, red)
    log(string.format("match over after %.1f s: blue_dead=%d red_dead=%d respawns=%d player_deaths=%d " ..
        "bots_replanned=%d/%d plans=%d player_shots=%d player_hits=%d bot_shots=%d bot_hits=%d hit_effects=%d " ..
        "hurt_effects=%d",
        r.seconds, r.blueDead, r.redDead, r.respawns, r.playerDeaths, r.botsReplanned, r.bots, r.plans,
        r.playerShots, r.playerHits, r.botShots, r.botHits, r.hitEffects, r.hurtEffects))
    self:TearDown()
    if self.onEnd then self.onEnd(r) end
end

-- Everything the match made goes: its entities, objects, HUD package and bundle, so the next match (the
-- road plays one at every combat station) starts from nothing and a long run does not grow.
function Match:TearDown()
    Match.current = nil
    local entities = { self.playerEntity, self.corpseEntity }
    for _, bot in ipairs(self.bots) do
        bot.health.Property.IsRunning = false
        bot.fire.IsFire = false
        entities[#entities + 1] = bot.entity
    end
    self.player.health.Property.IsRunning = false
    for _, entity in ipairs(entities) do entity:Destory() end
    local objects = { self.arena, self.player.go }
    for _, bot in ipairs(self.bots) do objects[#objects + 1] = bot.go end
    for _, go in ipairs(objects) do Object.Destroy(go) end
    if self.corpse then Object.Destroy(self.corpse) end
    Global.SceneBuilder._PlayerEntity = nil
    Global.SceneBuilder._DeadBodyEntity = nil
    ui.UiPackage.RemovePackage("Fighting")
    self.bundle:Unload(true)
    handBackCameras(self.cameras)
end

return Match
