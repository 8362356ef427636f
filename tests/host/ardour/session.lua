-- session.lua: one headless Ardour session for the host tests.
--
--   ardour7-lua session.lua probe  DIR CLASS
--   ardour7-lua session.lua render DIR CLASS IN.wav OUT.wav [NAME=PLAIN | @preset=LABEL ...]
--   ardour7-lua session.lua save   DIR CLASS [NAME=PLAIN ...]
--   ardour7-lua session.lua reload DIR
--
-- DIR must not exist for probe, render and save; reload opens what save left.
-- CLASS is the class name as the factory reports it. Values are plain values
-- (the plug-in's normalizedParamToPlain range). The engine period comes from
-- SESSION_BLOCK (default: the backend's 1024).
--
-- Lines for the test to read: PARAM <label>|<value>, PRESET <label>,
-- LATENCY <n>, EXPORTED <frames>, STATE-OK / DONE.

local function fail (msg) error ("SESSION-ERROR: " .. msg, 0) end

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

-- Ardour flushes subnormal floats on its process threads by default; the
-- offline renderer does not, and exact comparison needs the same arithmetic.
ARDOUR.config ():set_denormal_model (ARDOUR.DenormalModel.DenormalNone)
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

-- The track "fx" with the plug-in inserted first; returns session, track, processor.
local function new_session (rate, class)
	local s = create_session (dir, "host", rate) or fail ("create_session " .. dir)
	local tracks = s:new_audio_track (2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	if tracks:size () ~= 1 then fail ("no stereo track") end
	return s
end

local function insert_plugin (s, class)
	local t = s:route_by_name ("fx"):to_track ()
	local proc = ARDOUR.LuaAPI.new_plugin (s, class, ARDOUR.PluginType.VST3, "")
	if proc:isnil () then fail ("no VST3 class " .. class) end
	if t:add_processor_by_index (proc, 0, nil, true) ~= 0 then fail ("cannot insert " .. class) end
	return t, proc
end

local function plugin_of (t)
	local proc = t:nth_plugin (0)
	if proc:isnil () then fail ("track has no plug-in") end
	return proc
end

local function print_params (proc)
	local plug = proc:to_insert ():plugin (0)
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_control (i) and plug:parameter_is_input (i) then
			local ok = false
			local v
			v, ok = ARDOUR.LuaAPI.get_processor_param (proc, i, ok)
			-- %g: tostring prints an integral float as "16.0".
			print (string.format ("PARAM %s|%g", plug:parameter_label (i), v))
		end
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
			for i = 0, plug:parameter_count () - 1 do
				if plug:parameter_is_control (i) and plug:parameter_label (i) == name then index = i end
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

local rest = {}
for i = 4, #arg do rest[#rest + 1] = arg[i] end

if cmd == "probe" then
	local s = new_session (48000)
	local t, proc = insert_plugin (s, arg[3])
	print_params (proc)
	local plug = proc:to_insert ():plugin (0)
	for i = 0, 99 do
		local pr = plug:preset_by_uri (string.format ("VST3-P:%s:%04d", plug:unique_id (), i))
		if not pr or not pr.valid then break end
		print ("PRESET " .. pr.label)
	end
	settle (4)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	t, proc, plug = nil, nil, nil
	collectgarbage ()
	close_session ()

elseif cmd == "render" then
	local class, input, output = arg[3], arg[4], arg[5]
	local settings = {}
	for i = 6, #arg do settings[#settings + 1] = arg[i] end
	local rate, channels, frames = wav_frames (input)
	do
		local s = new_session (rate)
		s:save_state ("")
	end
	collectgarbage ()
	close_session ()

	-- No file import without the GUI: embed the input as an external source,
	-- a whole-file region of it, and that region on the track's playlist, by
	-- editing the saved session. The region must be on the playlist when the
	-- session loads: one added to a loaded session reaches the track's disk
	-- reader only once the butler thread has re-read the playlist, and an
	-- export that starts before that exports silence (8 exports in 10 on a
	-- machine with every core busy). On the playlist at load, the export
	-- reads it from the first sample (no silent export in 8 on that machine).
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
	local _, proc = insert_plugin (s, class)
	if not t:panner_shell ():isnil () then t:panner_shell ():set_bypassed (true) end
	apply (proc, settings)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())

	local ex = s:simple_export ()
	if not ex:set_preset (os.getenv ("SESSION_EXPORT_PRESET")) then fail ("export preset") end
	ex:set_folder (output:match ("^(.*)/[^/]*$"))
	ex:set_name ((output:match ("([^/]*)$"):gsub ("%.wav$", "")))
	ex:set_range (0, frames)
	if not ex:run_export () then fail ("export") end
	print ("EXPORTED " .. frames)
	ex, proc, t = nil, nil, nil
	collectgarbage ()
	close_session ()

elseif cmd == "save" then
	local s = new_session (48000)
	local t, proc = insert_plugin (s, arg[3])
	apply (proc, rest)
	print_params (proc)
	s:save_state ("")
	t, proc = nil, nil
	collectgarbage ()
	close_session ()

elseif cmd == "reload" then
	local s = load_session (dir, "host") or fail ("reload " .. dir)
	local t = s:route_by_name ("fx"):to_track ()
	local proc = plugin_of (t)
	settle (4)
	print_params (proc)
	t, proc = nil, nil
	collectgarbage ()
	close_session ()
else
	fail ("unknown command " .. cmd)
end
print ("DONE")
