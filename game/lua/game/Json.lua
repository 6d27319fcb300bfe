-- Json: the JSON texts the overworld's games send the scripts (rewards and their screen places) and
-- the configurations the scripts send them. Objects become tables with string keys, arrays sequences,
-- null nil. Encode writes tables with a sequence part as arrays, others as objects with sorted keys,
-- except that Json.Object(keys...) fixes the key order of one object (the games read cards, pieces
-- and relics by key, so order only matters to people reading the log).
local Json = {}

local escapes = { ['"'] = '\\"', ["\\"] = "\\\\", ["\b"] = "\\b", ["\f"] = "\\f", ["\n"] = "\\n",
                  ["\r"] = "\\r", ["\t"] = "\\t" }

local ordered = setmetatable({}, { __mode = "k" })

-- A table that encodes its keys in the order given: Json.Object("type", 2, "value", 3).
function Json.Object(...)
    local t, keys = {}, {}
    local n = select("#", ...)
    for i = 1, n, 2 do
        local k, v = select(i, ...)
        keys[#keys + 1] = k
        t[k] = v
    end
    ordered[t] = keys
    return t
end

local function encode(v, out)
    local kind = type(v)
    if kind == "nil" then
        out[#out + 1] = "null"
    elseif kind == "boolean" then
        out[#out + 1] = tostring(v)
    elseif kind == "number" then
        if math.type(v) == "integer" then
            out[#out + 1] = string.format("%d", v)
        else
            out[#out + 1] = string.format("%.14g", v)
        end
    elseif kind == "string" then
        out[#out + 1] = '"' .. v:gsub('[%c"\\]', function(c)
            return escapes[c] or string.format("\\u%04x", c:byte())
        end) .. '"'
    elseif kind == "table" then
        if ordered[v] == nil and (#v > 0 or next(v) == nil) then
            out[#out + 1] = "["
            for i = 1, #v do
                if i > 1 then out[#out + 1] = "," end
                encode(v[i], out)
            end
            out[#out + 1] = "]"
        else
            local keys = ordered[v]
            if not keys then
                keys = {}
                for k in pairs(v) do keys[#keys + 1] = tostring(k) end
                table.sort(keys)
            end
            out[#out + 1] = "{"
            for i, k in ipairs(keys) do
                if i > 1 then out[#out + 1] = "," end
                encode(k, out)
                out[#out + 1] = ":"
                encode(v[k], out)
            end
            out[#out + 1] = "}"
        end
    else
        error("Json.Encode: a " .. kind .. " has no JSON form")
    end
end

function Json.Encode(v)
    local out = {}
    encode(v, out)
    return table.concat(out)
end

local function fail(text, at, what)
    error(string.format("Json.Decode: %s at character %d", what, at), 0)
end

local function skip(text, at)
    return text:find("[^ \t\r\n]", at) or #text + 1
end

local decodeValue

local function decodeString(text, at)
    local out, i = {}, at + 1
    while true do
        local c = text:sub(i, i)
        if c == "" then fail(text, i, "an unfinished string") end
        if c == '"' then return table.concat(out), i + 1 end
        if c == "\\" then
            local e = text:sub(i + 1, i + 1)
            local simple = { b = "\b", f = "\f", n = "\n", r = "\r", t = "\t", ['"'] = '"', ["\\"] = "\\", ["/"] = "/" }
            if simple[e] then
                out[#out + 1] = simple[e]
                i = i + 2
            elseif e == "u" then
                local code = tonumber(text:sub(i + 2, i + 5), 16)
                if not code then fail(text, i, "a bad \\u escape") end
                out[#out + 1] = utf8.char(code)
                i = i + 6
            else
                fail(text, i, "a bad escape")
            end
        else
            out[#out + 1] = c
            i = i + 1
        end
    end
end

function decodeValue(text, at)
    at = skip(text, at)
    local c = text:sub(at, at)
    if c == "{" then
        local t = {}
        at = skip(text, at + 1)
        if text:sub(at, at) == "}" then return t, at + 1 end
        while true do
            if text:sub(at, at) ~= '"' then fail(text, at, "a key that is not a string") end
            local key
            key, at = decodeString(text, at)
            at = skip(text, at)
            if text:sub(at, at) ~= ":" then fail(text, at, "a missing ':'") end
            t[key], at = decodeValue(text, at + 1)
            at = skip(text, at)
            local sep = text:sub(at, at)
            if sep == "}" then return t, at + 1 end
            if sep ~= "," then fail(text, at, "a missing ',' or '}'") end
            at = skip(text, at + 1)
        end
    elseif c == "[" then
        local t = {}
        at = skip(text, at + 1)
        if text:sub(at, at) == "]" then return t, at + 1 end
        while true do
            t[#t + 1], at = decodeValue(text, at)
            at = skip(text, at)
            local sep = text:sub(at, at)
            if sep == "]" then return t, at + 1 end
            if sep ~= "," then fail(text, at, "a missing ',' or ']'") end
            at = at + 1
        end
    elseif c == '"' then
        return decodeString(text, at)
    elseif text:sub(at, at + 3) == "true" then
        return true, at + 4
    elseif text:sub(at, at + 4) == "false" then
        return false, at + 5
    elseif text:sub(at, at + 3) == "null" then
        return nil, at + 4
    end
    local number = text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", at)
    if not number or number == "" then fail(text, at, "an unexpected character") end
    return math.tointeger(tonumber(number)) or tonumber(number), at + #number
end

-- The value of a JSON text, or nil and the reason.
function Json.Decode(text)
    local ok, value, at = pcall(decodeValue, text, 1)
    if not ok then return nil, value end
    if skip(text, at) <= #text then return nil, "Json.Decode: text after the value" end
    return value
end

return Json
