-- Autoplay: plays the player when nobody is there. Each frame it writes what the HUD's controls would:
-- the stick (the input's Direction and SpeedRate), the aim (the body turned towards the nearest living
-- enemy) and the trigger (the fire component's IsFire), and asks for a reload when the magazine is empty.
local Autoplay = {}
Autoplay.__index = Autoplay

local FIRE_RANGE = 26
local KEEP_DISTANCE = 12

function Autoplay.New(player, enemies)
    local self = setmetatable({}, Autoplay)
    self.go = player
    self.input = player:GetComponent("Scripts.FPSInputComponent")
    self.fire = player:GetComponent("Scripts.FPSFireComponent")
    self.animator = player:GetComponent("Scripts.FPSAnimatorComponent")
    self.health = player:GetComponent("Scripts.HealthComponent")
    self.enemies = enemies
    self.frame = 0
    return self
end

function Autoplay:NearestEnemy()
    local me = self.go.transform.position
    local best, bestDistance = nil, math.huge
    for _, bot in ipairs(self.enemies) do
        if bot.go.activeSelf and bot.health.IsAlive then
            local d = Vector3.Distance(bot.go.transform.position, me)
            if d < bestDistance then best, bestDistance = bot, d end
        end
    end
    return best, bestDistance
end

function Autoplay:Step()
    self.frame = self.frame + 1
    if not self.health.IsAlive then
        self.fire.IsFire = false
        self.input.Direction = Vector3.zero
        return
    end
    local target, distance = self:NearestEnemy()
    local weapon = self.animator.CurrentEquipment and self.animator.CurrentEquipment.WeaponComponent
    if weapon and weapon.CurrentBullets == 0 and not self.animator.IsReloading then
        if weapon.MaxBullets > 0 then self.animator.IsReloading = true end
    end
    if not target then
        self.fire.IsFire = false
        -- Nobody in sight: walk a slow circle.
        self.input.Direction = Vector3(0, 0, 1)
        self.input.SpeedRate = 0.5
        local t = self.go.transform
        local e = t.eulerAngles
        t.eulerAngles = Vector3(0, e.y + 0.5, 0)
        return
    end
    local t = self.go.transform
    local to = target.go.transform.position - t.position
    to.y = 0
    if to.sqrMagnitude > 0.0001 then t.rotation = Quaternion.LookRotation(to.normalized) end
    -- Closer while far, a strafe that turns every two seconds while near.
    local side = (math.floor(self.frame / 120) % 2 == 0) and 1 or -1
    if distance > KEEP_DISTANCE then
        self.input.Direction = Vector3(0.3 * side, 0, 1).normalized
    else
        self.input.Direction = Vector3(side, 0, 0)
    end
    self.input.SpeedRate = 1
    self.fire.IsFire = distance <= FIRE_RANGE
end

return Autoplay
