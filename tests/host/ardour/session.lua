-- session.lua: one headless Ardour session for the host tests, with the
-- plug-in as VST3 or as LV2 (SESSION_FORMAT, default VST3).
--
--   ardour7-lua session.lua probe  DIR PLUGIN
--   ardour7-lua session.lua render DIR PLUGIN IN.wav OUT.wav [SETTING ...]
--   ardour7-lua session.lua save   DIR PLUGIN IN.wav [SETTING ...]
--   ardour7-lua session.lua reload DIR [IN.wav OUT.wav]
--
-- DIR must not exist for probe, render and save; reload opens what save left
-- and, given the input and an output, exports it. PLUGIN is the VST3 class
-- name as the factory reports it, or the LV2 plug-in's URI. A SETTING is
-- NAME=PLAIN (a parameter's label and a plain value, in the plug-in's
-- normalizedParamToPlain range for VST3) or @preset=LABEL; settings reach
-- the plug-in one at a time, in order. The engine period comes from
-- SESSION_BLOCK (default: the backend's 1024).
--
-- Lines for the test to read: PARAM <label>|<value>, PRESET <label>,
-- LATENCY <n>, EXPORTED <frames>, DONE.

local function fail (msg) error ("SESSION-ERROR: " .. msg, 0) end

local format = os.getenv ("SESSION_FORMAT") or "VST3"
local plugin_type = ({ VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 })[format]
if not plugin_type then fail ("unknown format " .. format) end

-- Waits until the engine has run `cycles` more process cycles: what the
-- processor is sent (parameter changes, activation) reaches it only there.
-- The wait ends with the cycles (a loaded machine only makes it longer);
-- the minute is there for an engine that stopped.
local function settle (cycles)
	if not ARDOUR.LuaAPI.wait_for_process_callback (cycles, 60000) then
		fail (string.format ("the engine ran no %d process cycles in a minute", cycles))
	end
end

local cmd, dir = arg[1], arg[2]
if not (cmd and dir) then fail ("usage: session.lua COMMAND DIR ...") end

-- Ardour's own subnormal flushing stays as it is: the effect flushes
-- subnormals itself while it processes, so the host's floating-point mode
-- does not change its output.
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")
local period = tonumber (os.getenv ("SESSION_BLOCK") or "")
if period then AudioEngine:set_buffer_size (period) end

local function wav_frames (path)
	local f = io.open (path, "rb") or fail ("cannot open " .. path)
	local head = f:read (12)
	if not head or head:sub (1, 4) ~= "RIFF" or head:sub (9, 12) ~= "WAVE" then fail ("not a WAV: " .. path) end
	local rate, channels, align
	while true do
		local chunk = f:read (8)
		if not chunk or #chunk < 8 then break end
		local id, size = chunk:sub (1, 4), string.unpack ("<I4", chunk, 5)
		if id == "fmt " then
			local body = f:read (size + size % 2)
			_, channels, rate, _, align = string.unpack ("<I2I2I4I4I2", body)
		elseif id == "data" then
			f:close ()
			return rate, channels, size // align
		else
			f:seek ("cur", size + size % 2)
		end
	end
	f:close ()
	fail ("no audio data in " .. path)
end

local function insert_plugin (s, plugin)
	local t = s:route_by_name ("fx"):to_track ()
	local proc = ARDOUR.LuaAPI.new_plugin (s, plugin, plugin_type, "")
	if proc:isnil () then fail ("no " .. format .. " plug-in " .. plugin) end
	if t:add_processor_by_index (proc, 0, nil, true) ~= 0 then fail ("cannot insert " .. plugin) end
	return t, proc
end

-- A session with the stereo track "fx"; with `plugin`, the plug-in is
-- inserted first on it.
local function new_session (rate, plugin)
	local s = create_session (dir, "host", rate) or fail ("create_session " .. dir)
	local tracks = s:new_audio_track (2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	if tracks:size () ~= 1 then fail ("no stereo track") end
	if plugin then insert_plugin (s, plugin) end
	return s
end

local function plugin_of (t)
	local proc = t:nth_plugin (0)
	if proc:isnil () then fail ("track has no plug-in") end
	return proc
end

-- The session saved with the plug-in on "fx" and the input on its playlist,
-- then opened again; returns session, track, plug-in, frames.
--
-- There is no file import without the GUI: the input goes in as an external
-- source, a whole-file region of it, and that region on the track's
-- playlist, by editing the saved session. Both the region and the plug-in
-- must be in the session when it loads. A region added to a loaded session
-- reaches the track's disk reader only once the butler thread has re-read
-- the playlist, and a plug-in inserted into the running session just before
-- an export leaves the export silent now and then (Ardour's own bundled
-- plug-ins too); with the machine busy, either made several exports in ten
-- silent from the first frame. Loaded with the session, both are there from
-- the first sample of the export.
local function session_with_input (input, plugin)
	local rate, channels, frames = wav_frames (input)
	do
		local s = new_session (rate, plugin)
		s:save_state ("")
	end
	collectgarbage ()
	close_session ()

	local state = dir .. "/host.ardour"
	local f = io.open (state, "rb") or fail ("no session file")
	local xml = f:read ("a")
	f:close ()
	local esc = input:gsub ("&", "&amp;"):gsub ("\"", "&quot;"):gsub ("<", "&lt;")
	local right = channels == 2 and 1 or 0
	local src = string.format ([[  <Sources>
    <Source name="%s" type="audio" flags="" id="800000001" natural-position="a0" channel="0" origin="" gain="1"/>
    <Source name="%s" type="audio" flags="" id="800000002" natural-position="a0" channel="%d" origin="" gain="1"/>
  </Sources>]], esc, esc, right)
	local function region (name, id, whole)
		return string.format ([[<Region name="%s" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" whole-file="%d" import="1" external="1" sync-marked="0" left-of-split="0" right-of-split="0" hidden="0" position-locked="0" valid-transients="0" start="a0" length="%s" sync-position="a0" ancestral-start="a0" ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" tags="" contents="0" envelope-active="0" default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" scale-amplitude="1" id="%s" type="audio" first-edit="nothing" source-0="800000001" source-1="800000002" master-source-0="800000001" master-source-1="800000002" channels="2"/>]],
			name, whole, Temporal.timecnt_t (frames):str (), id)
	end
	local reg = "  <Regions>\n    " .. region ("in", "800000003", 1) .. "\n  </Regions>"
	local n1, n2, n3
	xml, n1 = xml:gsub ("  <Sources/>", function () return src end, 1)
	xml, n2 = xml:gsub ("  <Regions/>", function () return reg end, 1)
	xml, n3 = xml:gsub ("(<Playlist [^>]-name=\"fx\"[^>]-)/>", function (open)
		return open .. ">\n      " .. region ("in.1", "800000004", 0) .. "\n    </Playlist>"
	end, 1)
	if n1 ~= 1 or n2 ~= 1 or n3 ~= 1 then fail ("unexpected session layout") end
	f = io.open (state, "wb")
	f:write (xml)
	f:close ()

	local s = load_session (dir, "host") or fail ("reload")
	local t = s:route_by_name ("fx"):to_track ()
	t:input ():disconnect_all (nil)
	if t:playlist ():region_list ():size () ~= 1 then fail ("input region not on the playlist") end
	if not t:panner_shell ():isnil () then t:panner_shell ():set_bypassed (true) end
	return s, t, plugin_of (t), frames
end

-- (label, number) of each control input, numbered as the LuaAPI's
-- parameter calls take them: LV2 counts control ports only, VST3 counts
-- every parameter.
local function controls (proc)
	local plug = proc:to_insert ():plugin (0)
	local out = {}
	local n = 0
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_control (i) then
			local number = format == "LV2" and n or i
			if plug:parameter_is_input (i) then out[#out + 1] = { plug:parameter_label (i), number } end
			n = n + 1
		end
	end
	return out
end

local function print_params (proc)
	for _, c in ipairs (controls (proc)) do
		local ok = false
		local v
		v, ok = ARDOUR.LuaAPI.get_processor_param (proc, c[2], ok)
		-- %.9g: every float32 value exactly, an integral one without ".0".
		print (string.format ("PARAM %s|%.9g", c[1], v))
	end
end

local function apply (proc, settings)
	local plug = proc:to_insert ():plugin (0)
	for _, a in ipairs (settings) do
		local name, value = a:match ("^(.-)=(.*)$")
		if not name then fail ("setting " .. a .. " is not NAME=VALUE") end
		if name == "@preset" then
			local pr = plug:preset_by_label (value)
			if not pr or not pr.valid or not plug:load_preset (pr) then fail ("preset " .. value) end
		else
			local index
			for _, c in ipairs (controls (proc)) do
				if c[1] == name then index = c[2] end
			end
			if not index then fail ("no parameter " .. name) end
			if not ARDOUR.LuaAPI.set_processor_param (proc, index, tonumber (value)) then
				fail ("cannot set " .. name .. " to " .. value)
			end
		end
		-- One setting at a time reaches the processor: in the block variant a
		-- count change pins the transition until the transition itself
		-- changes, so the order the processor sees them in matters.
		settle (4)
	end
	-- Let a new latency be picked up.
	settle (4)
end

local function export (s, output, frames)
	local ex = s:simple_export ()
	if not ex:set_preset (os.getenv ("SESSION_EXPORT_PRESET")) then fail ("export preset") end
	ex:set_folder (output:match ("^(.*)/[^/]*$"))
	ex:set_name ((output:match ("([^/]*)$"):gsub ("%.wav$", "")))
	ex:set_range (0, frames)
	if not ex:run_export () then fail ("export") end
	print ("EXPORTED " .. frames)
end

local function settings_from (first)
	local out = {}
	for i = first, #arg do out[#out + 1] = arg[i] end
	return out
end

if cmd == "probe" then
	local s = new_session (48000)
	local t, proc = insert_plugin (s, arg[3])
	print_params (proc)
	local plug = proc:to_insert ():plugin (0)
	if format == "VST3" then
		-- A program-change parameter is offered as factory presets.
		for i = 0, 99 do
			local pr = plug:preset_by_uri (string.format ("VST3-P:%s:%04d", plug:unique_id (), i))
			if not pr or not pr.valid then break end
			print ("PRESET " .. pr.label)
		end
	end
	settle (4)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	t, proc, plug = nil, nil, nil
	collectgarbage ()
	close_session ()

elseif cmd == "render" or cmd == "save" then
	local s, t, proc, frames = session_with_input (arg[4], arg[3])
	apply (proc, settings_from (cmd == "render" and 6 or 5))
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	print_params (proc)
	if cmd == "render" then export (s, arg[5], frames) else s:save_state ("") end
	proc, t = nil, nil
	collectgarbage ()
	close_session ()

elseif cmd == "reload" then
	local s = load_session (dir, "host") or fail ("reload " .. dir)
	local t = s:route_by_name ("fx"):to_track ()
	local proc = plugin_of (t)
	settle (4)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	print_params (proc)
	if arg[3] and arg[4] then
		local _, _, frames = wav_frames (arg[3])
		export (s, arg[4], frames)
	end
	proc, t = nil, nil
	collectgarbage ()
	close_session ()

else
	fail ("unknown command " .. cmd)
end
print ("DONE")
