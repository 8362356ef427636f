"""Measurements of the effect through the built bundle, for the settings guide.

The measurements render through `morvane-render`, which loads the bundle as a
host does, so the figures are what users get; the filter responses and the
tanh curves come from the effect's own code through `morvane-guide`. The
analysis functions work on plain arrays and are checked on synthetic signals
by test_settings.py.
"""

import os
import re
import struct
import subprocess

import numpy as np

RATE = 48000
CLASSES = ("Morvane", "Morvane (Retained)")

# The sine measurement: a 10 kHz sine, settled for SETTLE samples, then
# analysed over one second. 10 kHz, its harmonics and every alias of them
# are whole multiples of 2 kHz, so over 48000 samples each lands exactly on
# an FFT bin and no window is needed.
SINE_HZ = 10000
SETTLE = 24000
ANALYSED = 48000

# The small-signal measurement: a periodic multisine of one second (every
# 1 Hz bin from 10 Hz to 23 kHz, Schroeder phases for a low crest factor) at
# -70 dBFS RMS, where both tanh curves are linear to better than 0.002 dB;
# one period settles the filters, the next is analysed, so every bin's
# gain and phase are exact steady-state values with no window and no tail.
MULTISINE_LOW = 10
MULTISINE_HIGH = 23000
MULTISINE_RMS_DB = -70
PERIOD = RATE
GROUP_DELAY_SPAN = 50  # Hz each side of the frequency: the phase slope is fitted over it

# The CPU measurement: white noise at -12 dBFS (no silence, so no subnormal
# tails); every setting is timed once per round and the best round counts,
# so a busy spell on a shared machine spoils one round of a setting, not all.
CPU_SECONDS = 5


# --- WAV files (32-bit float, the renderer's output format) ---------------

def write_wav(path, left, right, rate=RATE):
    frames = np.empty((len(left), 2), dtype="<f4")
    frames[:, 0] = left
    frames[:, 1] = right
    data = frames.tobytes()
    fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)
    fact = struct.pack("<I", len(left))
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"fact" + struct.pack("<I", len(fact)) + fact
            + b"data" + struct.pack("<I", len(data)) + data)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav(path):
    """Returns (rate, array of shape (frames, channels)) of a float WAV."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, data = 12, None, None
    while pos + 8 <= len(raw):
        tag, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        body = raw[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            data = body
        pos += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag not in (3, 0xFFFE) or bits != 32:
        raise ValueError(f"{path}: not 32-bit float")
    return rate, np.frombuffer(data, dtype="<f4").reshape(-1, channels).astype(np.float64)


# --- Test signals ----------------------------------------------------------

def sine(level_db, frames, hz=SINE_HZ, rate=RATE):
    n = np.arange(frames)
    return (10 ** (level_db / 20) * np.sin(2 * np.pi * hz * n / rate)).astype(np.float32)


def multisine(period=PERIOD, low=MULTISINE_LOW, high=MULTISINE_HIGH, rms_db=MULTISINE_RMS_DB):
    """One period of the small-signal test signal, in double precision."""
    k = np.arange(period // 2 + 1)
    spectrum = np.zeros(len(k), dtype=complex)
    band = (k >= low) & (k <= high)
    j = k[band] - low
    spectrum[band] = np.exp(-1j * np.pi * j * (j + 1) / band.sum())
    x = np.fft.irfft(spectrum, period)
    return x * (10 ** (rms_db / 20) / np.sqrt(np.mean(x ** 2)))


def noise(frames, level_db=-12, seed=1):
    rng = np.random.default_rng(seed)
    return (10 ** (level_db / 20) * rng.uniform(-1, 1, frames) * np.sqrt(3)).astype(np.float32)


# --- Analysis --------------------------------------------------------------

def alias_dbc(y, hz=SINE_HZ, rate=RATE):
    """Energy off the harmonics of `hz` relative to the fundamental, in dB.

    `y` must hold a whole number of periods of every component (the sine
    measurement's one second at 48 kHz does), so each line sits on one bin.
    """
    spectrum = np.abs(np.fft.rfft(y)) ** 2
    bin_hz = rate / len(y)
    fundamental = int(round(hz / bin_hz))
    harmonic = np.zeros(len(spectrum), dtype=bool)
    harmonic[::fundamental] = True  # DC, the fundamental and its in-band harmonics
    other = spectrum[~harmonic].sum()
    return 10 * np.log10(max(other, 1e-300) / spectrum[fundamental])


def transfer(y, x, rate=RATE):
    """Frequencies and complex gain y/x at the excited bins of one period x.

    `y` is one period of the steady-state output; bins that x leaves empty
    come out NaN.
    """
    spectrum_x = np.fft.rfft(x)
    spectrum_y = np.fft.rfft(y)
    excited = np.abs(spectrum_x) > 1e-9 * np.abs(spectrum_x).max()
    h = np.full(len(spectrum_x), np.nan, dtype=complex)
    h[excited] = spectrum_y[excited] / spectrum_x[excited]
    return np.fft.rfftfreq(len(x), 1 / rate), h


def gain_db(h):
    return 20 * np.log10(np.abs(h))


def group_delay(freqs, h, hz, span=GROUP_DELAY_SPAN, rate=RATE):
    """Group delay in samples at `hz`: the phase slope fitted over hz +- span."""
    near = (freqs >= hz - span) & (freqs <= hz + span) & np.isfinite(h)
    phase = np.unwrap(np.angle(h[near]))
    slope = np.polyfit(freqs[near], phase, 1)[0]  # radians per Hz
    return -slope / (2 * np.pi) * rate


def at_frequency(freqs, values, hz):
    return float(np.interp(hz, freqs, values))


def flatness_db(freqs, gain, low=20, high=20000):
    """Peak-to-peak of a gain in dB over [low, high] Hz."""
    band = (freqs >= low) & (freqs <= high) & np.isfinite(gain)
    return float(gain[band].max() - gain[band].min())


# --- Rendering through the bundle ------------------------------------------

def built_program(build, folder, name, targets):
    path = os.path.join(build, "tools", folder, name)
    if not os.access(path, os.X_OK):
        raise SystemExit(f"{path} not found: build the targets {targets}")
    return path


def renderer(build):
    return built_program(build, "render", "morvane-render", "morvane_module and morvane-render")


def settings_args(count, transition):
    # "Number of Coeffs" first: in the block class a change of the count pins
    # the transition until "Transition" itself is set, which it then is.
    return ["--set", f"Number of Coeffs={count}", "--set", f"Transition={transition}"]


def render(build, cls, count, transition, src, dst, block=512):
    """Renders src into dst; returns the renderer's report as a dict."""
    cmd = [renderer(build), "--bundle", os.path.join(build, "Morvane.vst3"), "--class", cls,
           "--block", str(block)] + settings_args(count, transition) + [src, dst]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    report = {}
    latency = re.search(r"^latency:\s+(\d+)", out, re.M)
    speed = re.search(r"^speed:\s+([0-9.]+)x", out, re.M)
    report["latency"] = int(latency.group(1)) if latency else None
    report["speed"] = float(speed.group(1)) if speed else None
    return report


def ns_per_frame(speed, rate=RATE):
    """The renderer's speed (times real time) as nanoseconds per stereo frame."""
    return 1e9 / (speed * rate)


def measure_sines(build, cls, count, transition, sines_wav, workdir):
    """Alias levels (dBc) for the 0 dBFS (left) and -6 dBFS (right) sine."""
    out = os.path.join(workdir, f"sine-{cls}-{count}-{transition}.wav".replace(" ", "_"))
    render(build, cls, count, transition, sines_wav, out)
    _, y = read_wav(out)
    os.remove(out)
    # Skip the settling time and the block class's latency alike.
    window = y[SETTLE:SETTLE + ANALYSED]
    return alias_dbc(window[:, 0]), alias_dbc(window[:, 1])


def measure_response(build, cls, count, transition, multisine_wav, workdir):
    """Small-signal gain at 1 kHz, flatness to 20 kHz, group delays, latency.

    The group delays are counted from the input, so they include the
    reported latency.
    """
    out = os.path.join(workdir, f"ms-{cls}-{count}-{transition}.wav".replace(" ", "_"))
    report = render(build, cls, count, transition, multisine_wav, out)
    _, y = read_wav(out)
    os.remove(out)
    _, x = read_wav(multisine_wav)
    freqs, h = transfer(y[PERIOD:2 * PERIOD, 0], x[:PERIOD, 0])
    gain = gain_db(h)
    return {
        "gain_1k": at_frequency(freqs, gain, 1000),
        "flatness": flatness_db(freqs, gain),
        "delay_1k": group_delay(freqs, h, 1000),
        "delay_10k": group_delay(freqs, h, 10000),
        "delay_20k": group_delay(freqs, h, 20000),
        "latency": report["latency"],
        "freqs": freqs,
        "gain": gain,
    }


def measure_cpu(build, settings, noise_wav, workdir, rounds=5):
    """Nanoseconds per stereo frame at 512-sample blocks for each setting."""
    out = os.path.join(workdir, "cpu.wav")
    best = {s: 0.0 for s in settings}
    for _ in range(rounds):
        for s in settings:
            best[s] = max(best[s], render(build, *s, noise_wav, out)["speed"] or 0.0)
    os.remove(out)
    return {s: ns_per_frame(v) if v > 0 else float("nan") for s, v in best.items()}


def write_inputs(workdir):
    """The three input files; returns their paths (sines, multisine, noise)."""
    sines = os.path.join(workdir, "sines.wav")
    frames = SETTLE + ANALYSED
    write_wav(sines, sine(0, frames), sine(-6, frames))
    small = os.path.join(workdir, "multisine.wav")
    periods = np.tile(multisine().astype(np.float32), 2)
    write_wav(small, periods, periods)
    noisy = os.path.join(workdir, "noise.wav")
    write_wav(noisy, noise(CPU_SECONDS * RATE, seed=1), noise(CPU_SECONDS * RATE, seed=2))
    return sines, small, noisy


# --- Computed from the effect's own code -----------------------------------

def guide_tool(build):
    return built_program(build, "guide", "morvane-guide", "morvane-guide")


def run_guide_tool(build, *args, text=None):
    """The tool's output as rows of numbers."""
    out = subprocess.run([guide_tool(build)] + [str(a) for a in args], input=text, check=True,
                         capture_output=True, text=True).stdout
    return np.array([[float(v) for v in line.split()] for line in out.splitlines()])


def bandwidth(cls, transition):
    """The half-band filters' transition bandwidth that a "Transition" value gives."""
    if cls == CLASSES[1]:
        return 0.0001 + 0.4998 * transition
    return 0.001 + 0.498 * transition


def coefficients(build, count, width):
    return list(run_guide_tool(build, "coefficients", count, repr(width))[:, 0])


def halfband_db(coeffs, points=4096):
    """Magnitude of the half-band filter at the doubled rate, 0 to its Nyquist.

    The even coefficients form one allpass chain, the odd ones the other;
    with z at the doubled rate, H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2.
    """
    w = np.linspace(0, np.pi, points)
    z2 = np.exp(-2j * w)  # z^-2

    def chain(cs):
        a = np.ones_like(z2)
        for c in cs:
            a *= (c + z2) / (1 + c * z2)
        return a

    h = 0.5 * (chain(coeffs[0::2]) + np.exp(-1j * w) * chain(coeffs[1::2]))
    return w / np.pi, 20 * np.log10(np.maximum(np.abs(h), 1e-12))


def tanh_curves(build, lo=-4.0, hi=4.0, points=1601):
    return run_guide_tool(build, "tanh", repr(lo), repr(hi), points)


def shape(build, values):
    """Both tanh curves of the effect at the given inputs: (rational, exponential)."""
    curves = run_guide_tool(build, "shape", text="\n".join(f"{v:.9g}" for v in values))
    return curves[:, 1], curves[:, 2]


def twice_rate_limit(build, level_db, hz=SINE_HZ, rate=RATE, phases=32):
    """The alias level no half-band filter can remove at twice the rate.

    The sine is shaped at the doubled rate as if interpolated perfectly; the
    harmonics that fold straight into 0 to rate/2 there stay, whatever the
    filters do. Their sum depends on where the sine falls on the sample grid,
    so the result is (mean power, lowest, highest) in dBc over `phases`
    fractional offsets of one sample, for each curve (rational, exponential).
    """
    period = 2 * rate // 10  # 0.2 s at the doubled rate: whole periods of every line
    n = np.arange(period)
    x = np.concatenate([10 ** (level_db / 20) * np.sin(2 * np.pi * hz * (n + p / phases) / (2 * rate))
                        for p in range(phases)]).astype(np.float32)
    results = []
    for y in shape(build, x):
        levels = []
        for p in range(phases):
            spectrum = np.abs(np.fft.rfft(y[p * period:(p + 1) * period])) ** 2
            bin_hz = 2 * rate / period
            band = spectrum[:int(rate / 2 / bin_hz) + 1].copy()
            fundamental = int(round(hz / bin_hz))
            carrier = band[fundamental]
            band[::fundamental] = 0
            levels.append(10 * np.log10(band.sum() / carrier))
        levels = np.array(levels)
        results.append((10 * np.log10(np.mean(10 ** (levels / 10))), levels.min(), levels.max()))
    return results
