-- For Ardour's headless interpreter: `create FOLDER` puts Vantrel on a track that hears a tone, edits it and saves
-- the session; `reload FOLDER` opens that session again. What they find is printed for the test to judge.
-- `recall FOLDER` instead saves a session with Ardour's own preset "Prepared"; `resave FOLDER` opens and saves it.
local action, folder = arg[1], arg[2]
local feedback, outputLevel, mode, saturation = 3, 7, 8, 9

local function waitUntil(what, condition)
    for _ = 1, 6000 do
        if condition() then return end
        ARDOUR.LuaAPI.usleep(10000)
    end
    error("Timed out waiting for " .. what)
end

local function valueOf(insert, index)
    return (ARDOUR.LuaAPI.get_plugin_insert_param(insert, index))
end

-- The plug-in shows a new value only once a block has taken it.
local function set(insert, index, value)
    assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, index, value))
    waitUntil("parameter " .. index, function() return valueOf(insert, index) == value end)
end

local function levelDb()
    return Session:master_out():peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
end

-- The tone is at -18 dB; a meter that has seen no block yet reads 0 dB.
local function waitForTheTone()
    waitUntil("the tone", function() return levelDb() > -30 and levelDb() < -3 end)
end

local function report(insert)
    waitForTheTone()
    print(string.format("%s plays with feedback %.3f and mode %.3f", insert:name(), valueOf(insert, feedback),
                        valueOf(insert, mode)))
end

local function save()
    assert(Session:save_state("", false, false, false, false, false) == 0)
end

local function insertIntoNewSession()
    assert(create_session(folder, "session", 48000))
    local track = Session:new_audio_track(2, 2, nil, 1, "Echoes", -1, ARDOUR.TrackMode.Normal, true):front()
    track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

    local processor = ARDOUR.LuaAPI.new_plugin(Session, "Vantrel", ARDOUR.PluginType.LXVST, "")
    assert(not processor:isnil(), "Ardour does not know the plug-in")
    assert(track:add_processor_by_index(processor, 0, nil, true) == 0)
    return processor:to_insert()
end

local function insertOfSavedSession()
    assert(load_session(folder, "session"))
    return Session:route_by_name("Echoes"):nth_plugin(0):to_insert()
end

local actions = {}

function actions.create()
    local insert = insertIntoNewSession()

    -- The tone must really pass through the plug-in.
    waitForTheTone()
    set(insert, outputLevel, 0)
    waitUntil("silence", function() return levelDb() < -40 end)
    set(insert, outputLevel, 0.75)

    set(insert, feedback, 0.375)
    set(insert, saturation, 0.25)
    set(insert, mode, 0.5)
    report(insert)
    save()
end

function actions.reload()
    local insert = insertOfSavedSession()
    report(insert)

    -- Hidden from the host in the mode that was saved, so only the chunk can have kept it.
    set(insert, mode, 0)
    print(string.format("Saturation is %.3f", valueOf(insert, saturation)))
end

function actions.recall()
    local insert = insertIntoNewSession()
    local plugIn = insert:plugin(0)
    assert(plugIn:load_preset(plugIn:preset_by_label("Prepared")))
    report(insert)
    save()
end

function actions.resave()
    report(insertOfSavedSession())
    save()
end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Sine Wave")
actions[action]()
close_session()
