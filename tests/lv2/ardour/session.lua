-- session.lua: one headless Ardour session with the LV2 build inserted.
--
--   ardour7-lua session.lua render DIR URI IN.wav OUT.wav [NAME=PLAIN ...]
--   ardour7-lua session.lua save   DIR URI IN.wav [NAME=PLAIN ...]
--   ardour7-lua session.lua reload DIR IN.wav OUT.wav
--
-- DIR must not exist for render and save; reload opens what save left and
-- exports it. NAME is a control port's name, PLAIN its value; settings
-- reach the plug-in one process cycle apart, in order.
--
-- Lines for the test to read: PARAM <name>|<value>, LATENCY <n>,
-- EXPORTED <frames>, DONE.

local function fail (msg) error ("SESSION-ERROR: " .. msg, 0) end

local cmd, dir = arg[1], arg[2]
if not (cmd and dir) then fail ("usage: session.lua COMMAND DIR ...") end

-- Ardour flushes subnormals on its process threads by default; the offline
-- renderer does not, and exact comparison needs the same arithmetic.
ARDOUR.config ():set_denormal_model (ARDOUR.DenormalModel.DenormalNone)
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")

local function wav_frames (path)
	local f = io.open (path, "rb") or fail ("cannot open " .. path)
	local head = f:read (12)
	if not head or head:sub (1, 4) ~= "RIFF" or head:sub (9, 12) ~= "WAVE" then fail ("not a WAV: " .. path) end
	local rate, align
	while true do
		local chunk = f:read (8)
		if not chunk or #chunk < 8 then break end
		local id, size = chunk:sub (1, 4), string.unpack ("<I4", chunk, 5)
		if id == "fmt " then
			local body = f:read (size + size % 2)
			_, _, rate, _, align = string.unpack ("<I2I2I4I4I2", body)
		elseif id == "data" then
			f:close ()
			return rate, size // align
		else
			f:seek ("cur", size + size % 2)
		end
	end
	f:close ()
	fail ("no audio data in " .. path)
end

-- A session whose track "fx" plays the stereo input from the start through
-- the plug-in. There is no file import without the GUI: the saved session
-- gets the file as an external source and one region, and is opened again.
-- The plug-in goes in before that: inserted into the running session just
-- before an export, Ardour 7.3 exported silence in about one run of three
-- (its own compressor too).
local insert_plugin
local function session_with_input (input, uri)
	local rate, frames = wav_frames (input)
	do
		local s = create_session (dir, "host", rate) or fail ("create_session " .. dir)
		local tracks = s:new_audio_track (2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
		if tracks:size () ~= 1 then fail ("no stereo track") end
		insert_plugin (s, s:route_by_name ("fx"):to_track (), uri)
		s:save_state ("")
	end
	collectgarbage ()
	close_session ()

	local state = dir .. "/host.ardour"
	local f = io.open (state, "rb") or fail ("no session file")
	local xml = f:read ("a")
	f:close ()
	local esc = input:gsub ("&", "&amp;"):gsub ("\"", "&quot;"):gsub ("<", "&lt;")
	local src = string.format ([[  <Sources>
    <Source name="%s" type="audio" flags="" id="800000001" natural-position="a0" channel="0" origin="" gain="1"/>
    <Source name="%s" type="audio" flags="" id="800000002" natural-position="a0" channel="1" origin="" gain="1"/>
  </Sources>]], esc, esc)
	local reg = string.format ([[  <Regions>
    <Region name="in" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" whole-file="1" import="1" external="1" sync-marked="0" left-of-split="0" right-of-split="0" hidden="0" position-locked="0" valid-transients="0" start="a0" length="%s" sync-position="a0" ancestral-start="a0" ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" tags="" contents="0" envelope-active="0" default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" scale-amplitude="1" id="800000003" type="audio" first-edit="nothing" source-0="800000001" source-1="800000002" master-source-0="800000001" master-source-1="800000002" channels="2"/>
  </Regions>]], Temporal.timecnt_t (frames):str ())
	local n1, n2
	xml, n1 = xml:gsub ("  <Sources/>", function () return src end, 1)
	xml, n2 = xml:gsub ("  <Regions/>", function () return reg end, 1)
	if n1 ~= 1 or n2 ~= 1 then fail ("unexpected session layout") end
	f = io.open (state, "wb")
	f:write (xml)
	f:close ()

	local s = load_session (dir, "host") or fail ("reload")
	local t = s:route_by_name ("fx"):to_track ()
	t:input ():disconnect_all (nil)
	local region = ARDOUR.RegionFactory.region_by_id (PBD.ID ("800000003"))
	if region:isnil () then fail ("input region not restored") end
	t:playlist ():add_region (ARDOUR.RegionFactory.clone_region (region, true, false), Temporal.timepos_t (0), 1, false)
	if not t:panner_shell ():isnil () then t:panner_shell ():set_bypassed (true) end
	return s, t, frames
end

function insert_plugin (s, t, uri)
	local proc = ARDOUR.LuaAPI.new_plugin (s, uri, ARDOUR.PluginType.LV2, "")
	if proc:isnil () then fail ("no LV2 plug-in " .. uri) end
	if t:add_processor_by_index (proc, 0, nil, true) ~= 0 then fail ("cannot insert " .. uri) end
	return proc
end

-- The LuaAPI's parameter numbers count control ports only: (label, number)
-- of each control input.
local function controls (proc)
	local plug = proc:to_insert ():plugin (0)
	local out = {}
	local n = 0
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_control (i) then
			if plug:parameter_is_input (i) then out[#out + 1] = { plug:parameter_label (i), n } end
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
		print (string.format ("PARAM %s|%.9g", c[1], v))
	end
end

local function apply (proc, settings)
	for _, a in ipairs (settings) do
		local name, value = a:match ("^(.-)=(.*)$")
		if not name then fail ("setting " .. a .. " is not NAME=VALUE") end
		local index
		for _, c in ipairs (controls (proc)) do
			if c[1] == name then index = c[2] end
		end
		if not index then fail ("no parameter " .. name) end
		if not ARDOUR.LuaAPI.set_processor_param (proc, index, tonumber (value)) then
			fail ("cannot set " .. name .. " to " .. value)
		end
		-- One setting per run: in the block variant a count move holds the
		-- transition until the transition itself moves, so order matters.
		ARDOUR.LuaAPI.wait_for_process_callback (4, 5000)
	end
	ARDOUR.LuaAPI.wait_for_process_callback (4, 5000)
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

local settings = {}
local first = cmd == "render" and 6 or 5
for i = first, #arg do settings[#settings + 1] = arg[i] end

if cmd == "render" or cmd == "save" then
	local s, t, frames = session_with_input (arg[4], arg[3])
	local proc = t:nth_plugin (0)
	if proc:isnil () then fail ("track has no plug-in") end
	apply (proc, settings)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	print_params (proc)
	if cmd == "render" then export (s, arg[5], frames) else s:save_state ("") end
	proc, t = nil, nil
	collectgarbage ()
	close_session ()
elseif cmd == "reload" then
	local _, frames = wav_frames (arg[3])
	local s = load_session (dir, "host") or fail ("reload " .. dir)
	local t = s:route_by_name ("fx"):to_track ()
	local proc = t:nth_plugin (0)
	if proc:isnil () then fail ("track has no plug-in") end
	ARDOUR.LuaAPI.wait_for_process_callback (4, 2000)
	print ("LATENCY " .. proc:to_insert ():signal_latency ())
	print_params (proc)
	export (s, arg[4], frames)
	proc, t = nil, nil
	collectgarbage ()
	close_session ()
else
	fail ("unknown command " .. cmd)
end
print ("DONE")
