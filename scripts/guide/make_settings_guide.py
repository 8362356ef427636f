#!/usr/bin/python3
"""Writes docs/settings.md and its figures from the built plug-in.

    scripts/guide/make_settings_guide.py BUILD_DIR [--jobs N] [--cpu-runs N]

Every figure in the tables is measured by rendering through the bundle in
BUILD_DIR with its morvane-render; the half-band responses and the tanh
curves come from the effect's own DSP code through morvane-guide. Build the
targets morvane_module, morvane-render and morvane-guide first. The renders
run in parallel; the CPU runs afterwards, one at a time.
"""

import argparse
import concurrent.futures
import datetime
import os
import platform
import sys
import tempfile

import numpy as np

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BLOCK, RETAINED = measure.CLASSES
COUNTS = (1, 2, 4, 8, 16, 32)
TRANSITIONS = (0.01, 0.05, 0.1, 0.3, 0.5)
DEFAULTS = {BLOCK: (16, 0.01), RETAINED: (4, 0.5)}
LEVELS = ("0 dBFS", "−6 dBFS")


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def measure_all(build, jobs, cpu_rounds):
    settings = [(c, n, t) for c in measure.CLASSES for n in COUNTS for t in TRANSITIONS]
    sweep = [(c, n, t) for c in measure.CLASSES for n in range(1, 33) for t in TRANSITIONS]
    with tempfile.TemporaryDirectory(prefix="morvane-guide-") as work:
        sines, multisine, noise = measure.write_inputs(work)
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            alias = pool.map(lambda s: measure.measure_sines(build, *s, sines, work), sweep)
            small = pool.map(lambda s: measure.measure_response(build, *s, multisine, work), settings)
            alias = dict(zip(sweep, alias))
            small = dict(zip(settings, small))
        # One at a time, so the renders do not compete with each other.
        cpu = measure.measure_cpu(build, settings, noise, work, rounds=cpu_rounds)
    return settings, alias, small, cpu


# --- Figures ---------------------------------------------------------------

def save(fig, axes, path, legend_at):
    for ax in axes:
        ax.grid(alpha=0.3)
    axes[0].legend(fontsize=8, loc=legend_at)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_halfband(build, path):
    cases = [(BLOCK, 16, 0.01, f"16 coeffs, Transition 0.01 ({BLOCK}'s default)"),
             (RETAINED, 4, 0.5, f"4 coeffs, Transition 0.5 ({RETAINED}'s default)"),
             (BLOCK, 8, 0.1, f"8 coeffs, Transition 0.1 ({BLOCK})"),
             (BLOCK, 2, 0.3, f"2 coeffs, Transition 0.3 ({BLOCK})"),
             (BLOCK, 1, 0.5, f"1 coeff, Transition 0.5 ({BLOCK})")]
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for cls, count, transition, label in cases:
        f, db = measure.halfband_db(measure.coefficients(build, count, measure.bandwidth(cls, transition)))
        ax.plot(f * measure.RATE / 1000, db, label=label, lw=1.3)
    ax.axvline(measure.RATE / 2000, color="0.6", lw=0.8, ls="--")
    ax.set_xlim(0, measure.RATE / 1000)
    ax.set_ylim(-160, 5)
    ax.set_xlabel("frequency at the doubled rate (kHz); the host's band ends at 24 kHz")
    ax.set_ylabel("magnitude (dB)")
    ax.set_title("Half-band filter (interpolator and decimator alike)")
    save(fig, [ax], path, "lower left")


def plot_alias(alias, limits, path):
    fig, axes = plt.subplots(2, 2, figsize=(10, 7), sharex=True, sharey=True)
    counts = np.arange(1, 33)
    for row, cls in enumerate(measure.CLASSES):
        for col, level in enumerate(LEVELS):
            ax = axes[row][col]
            for t in TRANSITIONS:
                ax.plot(counts, [alias[(cls, n, t)][col] for n in counts], marker=".", ms=3, lw=1.2,
                        label=f"Transition {t:g}")
            mean, _, _ = limits[col][row]
            ax.axhline(mean, color="k", ls="--", lw=0.9, label="limit of 2x oversampling")
            ax.set_xscale("log", base=2)
            ax.set_xticks(COUNTS)
            ax.set_xticklabels([str(n) for n in COUNTS])
            ax.set_title(f"{cls}, 10 kHz sine at {level}", fontsize=10)
            if row == 1:
                ax.set_xlabel("Number of Coeffs")
            if col == 0:
                ax.set_ylabel("alias level (dBc)")
    save(fig, [ax for row in axes for ax in row], path, "upper right")


def plot_tanh(build, path):
    curves = measure.tanh_curves(build, -4.0, 4.0, 1601)
    x, rational, exponential = curves[:, 0], curves[:, 1], curves[:, 2]
    exact = np.tanh(x)
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 6.5), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    top.plot(x, exact, color="k", lw=2.5, alpha=0.35, label="tanh")
    top.plot(x, rational, lw=1.2, label="rational curve (Morvane)")
    top.plot(x, exponential, lw=1.2, ls="--", label="exponential curve (Morvane (Retained))")
    top.set_ylabel("output")
    top.set_title("The two tanh curves against tanh")
    floor = 1e-9
    bottom.semilogy(x, np.maximum(np.abs(rational - exact), floor), lw=1.0, label="|rational − tanh|")
    bottom.semilogy(x, np.maximum(np.abs(exponential - exact), floor), lw=1.0,
                    label="|exponential − tanh|")
    bottom.set_ylim(floor, 1e-2)
    bottom.set_xlabel("input")
    bottom.set_ylabel("error")
    bottom.legend(fontsize=8, loc="upper left")
    save(fig, [top, bottom], path, "upper left")
    return x, rational, exponential, exact


# --- The page --------------------------------------------------------------

def fmt(v, digits=1):
    return f"{v:.{digits}f}".replace("-", "−")


def table(cls, alias, small, cpu):
    head = ("| Number of Coeffs | Transition | Alias at 0 dBFS (dBc) | Alias at −6 dBFS (dBc) "
            "| Flatness 20 Hz–20 kHz (dB) | Group delay at 1 kHz | at 10 kHz | Reported latency "
            "| CPU (ns per frame) |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n")
    rows = []
    for n in COUNTS:
        for t in TRANSITIONS:
            s = (cls, n, t)
            a0, a6 = alias[s]
            r = small[s]
            mark = " *(default)*" if DEFAULTS[cls] == (n, t) else ""
            rows.append(f"| {n}{mark} | {t:g} | {fmt(a0)} | {fmt(a6)} | {fmt(r['flatness'], 3)} "
                        f"| {fmt(r['delay_1k'], 2)} | {fmt(r['delay_10k'], 2)} | {r['latency']} "
                        f"| {fmt(cpu[s])} |")
    return head + "\n".join(rows) + "\n"


def settled(alias, cls, col, ceiling):
    """Per transition, the count from which every larger count stays at or below ceiling."""
    reach = {}
    for t in TRANSITIONS:
        ok = [n for n in range(1, 33) if all(alias[(cls, m, t)][col] <= ceiling for m in range(n, 33))]
        reach[t] = min(ok) if ok else None
    return reach


def reach_text(reach):
    """'from 4 coefficients on at Transition 0.1 and 0.3 (5 at 0.05, 6 at 0.01)'."""
    by_count = {}
    for t, n in reach.items():
        if n is not None:
            by_count.setdefault(n, []).append(f"{t:g}")
    parts = [(n, " and ".join(ts)) for n, ts in sorted(by_count.items())]
    first = f"from {parts[0][0]} coefficients on at Transition {parts[0][1]}"
    rest = ", ".join(f"{n} at {ts}" for n, ts in parts[1:])
    return first + (f" ({rest})" if rest else "")


def spread(values):
    values = list(values)
    return fmt(max(values)), fmt(min(values))


def cheapest_clean(alias, small, cls, ceiling0, ceiling6):
    """The fewest coefficients (then the least delay) with both alias levels at their floor."""
    clean = [(n, small[(cls, n, t)]["delay_1k"], t) for n in COUNTS for t in TRANSITIONS
             if alias[(cls, n, t)][0] <= ceiling0 and alias[(cls, n, t)][1] <= ceiling6]
    n, _, t = min(clean)
    return n, t


def findings(alias, small, cpu, limits, curves):
    text = []
    tol = 0.5
    narrow = min(TRANSITIONS)

    # The block class: the floor of its rational curve.
    lim0, lim6 = limits[0][0], limits[1][0]
    reach0 = settled(alias, BLOCK, 0, lim0[2] + tol)
    reach6 = settled(alias, BLOCK, 1, lim6[2] + tol)
    hi0, lo0 = spread(alias[(BLOCK, n, t)][0] for t in TRANSITIONS if reach0[t]
                      for n in range(reach0[t], 33))
    hi6, lo6 = spread(alias[(BLOCK, n, t)][1] for t in TRANSITIONS if reach6[t]
                      for n in range(reach6[t], 33))
    ripple = np.abs(curves[1] - curves[3]).max()
    default = alias[(BLOCK,) + DEFAULTS[BLOCK]]
    text.append(
        f"- **{BLOCK}** stops improving early. For a full-scale 10 kHz sine its alias level settles "
        f"{reach_text(reach0)}, and from there it stays between {hi0} and "
        f"{lo0} dBc whatever the settings ({fmt(default[0])} at the defaults, "
        f"{fmt(alias[(BLOCK, 32, narrow)][0])} with 32 coefficients at Transition {narrow:g}). "
        f"That is the rational tanh curve's own floor: the same curve in a perfect 2x system (ideal "
        f"filters) leaves {fmt(lim0[2])} to {fmt(lim0[1])} dBc, depending on where the sine falls on "
        f"the doubled rate's sample grid, which the filters' delay shifts. At −6 dBFS the block class "
        f"aliases *more*, not less: {hi6} to {lo6} dBc {reach_text(reach6)}, "
        f"against {fmt(lim6[2])} to {fmt(lim6[1])} for its curve. The curve's error, a ripple of up to "
        f"±{ripple:.1e} over the whole range (tanh figure below), does not shrink with the level as "
        f"tanh's own distortion does.")

    # The per-sample class: the limit of 2x oversampling.
    r0, r6 = limits[0][1], limits[1][1]
    rreach0 = settled(alias, RETAINED, 0, r0[0] + tol)
    at16 = [alias[(RETAINED, 16, t)][1] for t in TRANSITIONS]
    worst6 = max((alias[(RETAINED, n, t)][1], n, t) for n in range(16, 33) for t in TRANSITIONS)
    text.append(
        f"- **{RETAINED}** reaches the limit of 2x oversampling itself. Its curve is tanh to within "
        f"{np.abs(curves[2] - curves[3]).max():.1e}, and for a full-scale sine it gets to "
        f"{fmt(min(alias[(RETAINED, n, t)][0] for n in COUNTS for t in TRANSITIONS))} dBc against "
        f"{fmt(r0[0])} dBc for that curve with ideal filters: the harmonics that fold straight into the "
        f"audio band at the doubled rate, which no filter can remove. It stays within {tol:g} dB of "
        f"that {reach_text(rreach0)}. At −6 dBFS it is at {spread(at16)[0]} to "
        f"{spread(at16)[1]} dBc with 16 coefficients (ideal: {fmt(r6[2])} to {fmt(r6[1])}); the "
        f"highest from 16 coefficients on is {fmt(worst6[0])} dBc ({worst6[1]} coefficients, "
        f"Transition {worst6[2]:g}).")

    # Few coefficients want a wide transition.
    parts = []
    for n in (1, 2, 4):
        a, t = min((alias[(RETAINED, n, t)][0], t) for t in TRANSITIONS)
        parts.append(f"{n} coefficient{'s give' if n > 1 else ' gives'} "
                     f"{fmt(alias[(RETAINED, n, narrow)][0])} dBc at Transition {narrow:g} against "
                     f"{fmt(a)} at {t:g}")
    pays = min(n for n in COUNTS
               if alias[(RETAINED, n, narrow)][0] <= min(alias[(RETAINED, n, t)][0] for t in TRANSITIONS) + 1)
    text.append(
        f"- With few coefficients a narrow transition is the wrong choice: a small filter cannot be "
        f"both steep and deep, and the shaper's harmonics above 24 kHz fold back through its shallow "
        f"stopband (half-band figure). At 0 dBFS in {RETAINED}, {'; '.join(parts)} "
        f"({BLOCK} alike). Transition {narrow:g} comes within 1 dB of the best from {pays} "
        f"coefficients on.")

    # Tone: flat at every setting.
    flat_b = max(small[(BLOCK, n, t)]["flatness"] for n in COUNTS for t in TRANSITIONS)
    flat_r = max(small[(RETAINED, n, t)]["flatness"] for n in COUNTS for t in TRANSITIONS)
    flat_r4 = max(small[(RETAINED, n, t)]["flatness"] for n in COUNTS if n >= 4 for t in TRANSITIONS)
    g_b = np.mean([small[(BLOCK, n, t)]["gain_1k"] for n in COUNTS for t in TRANSITIONS])
    g_r = np.mean([small[(RETAINED, n, t)]["gain_1k"] for n in COUNTS for t in TRANSITIONS])
    text.append(
        f"- Neither setting colours the tone of quiet signals: both classes are flat from 20 Hz to "
        f"20 kHz within {fmt(flat_b, 3)} dB ({BLOCK}) and {fmt(flat_r, 3)} dB ({RETAINED}; "
        f"{fmt(flat_r4, 3)} dB from 4 coefficients on, its low-pass at the doubled rate drooping a "
        f"little at the top) at every setting, because the "
        f"interpolator and decimator together form an allpass. The settings decide how much the "
        f"*harmonics* alias. At low level {BLOCK} is {fmt(g_b, 2)} dB louder than its input (its "
        f"rational curve starts with a slope of {curves[1][len(curves[0]) // 2 + 1] / curves[0][len(curves[0]) // 2 + 1]:.2f}, "
        f"tanh with 1); {RETAINED} is at {fmt(g_r, 3)} dB.")

    # Group delay against the reported latency.
    d = small[(BLOCK,) + DEFAULTS[BLOCK]]
    most = max((small[(BLOCK, n, t)]["delay_10k"], n, t) for n in COUNTS for t in TRANSITIONS)
    least = min((small[(BLOCK, n, t)]["delay_1k"], n, t) for n in COUNTS for t in TRANSITIONS)
    rd = small[(RETAINED,) + DEFAULTS[RETAINED]]
    rmost = max((small[(RETAINED, n, t)]["delay_10k"], n, t) for n in COUNTS for t in TRANSITIONS)
    text.append(
        f"- **{BLOCK}** reports 16 samples of latency, but its signal arrives later: at the defaults "
        f"the group delay is {fmt(d['delay_1k'], 1)} samples at 1 kHz, {fmt(d['delay_10k'], 1)} at "
        f"10 kHz and {fmt(d['delay_20k'], 1)} at 20 kHz. It grows with both controls, from "
        f"{fmt(least[0], 1)} ({least[1]} coefficient{'s' if least[1] > 1 else ''}, Transition "
        f"{least[2]:g}, 1 kHz) to {fmt(most[0], 1)} ({most[1]} coefficients, Transition {most[2]:g}, "
        f"10 kHz) in the table. A host compensates only the reported 16, so when the effect is mixed "
        f"in parallel with the dry signal, the rest (more at high frequencies) combs against the dry "
        f"path. **{RETAINED}** reports none but delays by {fmt(rd['delay_1k'], 1)} samples at 1 kHz "
        f"at its defaults, and up to {fmt(rmost[0], 1)} at 10 kHz ({rmost[1]} coefficients, "
        f"Transition {rmost[2]:g}).")

    # CPU: the work depends on the count only.
    per_count = {cls: {n: min(cpu[(cls, n, t)] for t in TRANSITIONS) for n in COUNTS}
                 for cls in measure.CLASSES}
    text.append(
        f"- CPU grows with the number of coefficients; Transition changes the coefficients' values, "
        f"not the work (rows of one count differ only by the machine's noise). At the lowest of each "
        f"count's rows, {BLOCK} costs {fmt(per_count[BLOCK][1])} ns per stereo frame at 1 coefficient, "
        f"{fmt(per_count[BLOCK][16])} at 16 and {fmt(per_count[BLOCK][32])} at 32; {RETAINED} "
        f"{fmt(per_count[RETAINED][1])}, {fmt(per_count[RETAINED][4])} at 4 and "
        f"{fmt(per_count[RETAINED][32])} at 32.")

    # Advice.
    bn, bt = cheapest_clean(alias, small, BLOCK, lim0[2] + tol, lim6[2] + tol)
    rn, rt = cheapest_clean(alias, small, RETAINED, r0[0] + tol, r6[2] + tol)
    b, r, bd = small[(BLOCK, bn, bt)], small[(RETAINED, rn, rt)], small[(BLOCK,) + DEFAULTS[BLOCK]]
    text.append(
        f"\nIn short: **{RETAINED}** aliases least; with {rn} coefficients at Transition {rt:g} it is "
        f"already at the limit of 2x oversampling at both levels, for {fmt(per_count[RETAINED][rn])} ns "
        f"per frame and {fmt(r['delay_1k'], 1)} samples of delay. **{BLOCK}** cannot go below its "
        f"curve's floor, and reaches it with {bn} coefficients at Transition {bt:g}: in this test as "
        f"little aliasing as 32 coefficients, {fmt(b['delay_1k'], 1)} samples of delay at 1 kHz against "
        f"{fmt(bd['delay_1k'], 1)} at its defaults, and {fmt(per_count[BLOCK][bn])} ns per frame "
        f"against {fmt(per_count[BLOCK][DEFAULTS[BLOCK][0]])}. Few coefficients with a wide transition "
        f"are the cheapest, and their aliasing is part of their sound; for bright material use 8 or "
        f"more coefficients and a small Transition (what it means in hertz is below). CPU figures "
        f"here are the lowest of each count's rows.")
    return "\n".join(text) + "\n"


def band_table():
    head = "| Transition | " + " | ".join(f"{t:g}" for t in TRANSITIONS) + " |\n"
    head += "|---|" + "---:|" * len(TRANSITIONS) + "\n"
    rows = [f"| w, {cls} | " + " | ".join(f"{measure.bandwidth(cls, t) * measure.RATE / 1000:.2f} kHz"
                                           for t in TRANSITIONS) + " |"
            for cls in measure.CLASSES]
    return head + "\n".join(rows) + "\n"


def page(alias, small, cpu, limits, curves, jobs, cpu_rounds):
    today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    pinned = (0.01 - measure.bandwidth(BLOCK, 0)) / (measure.bandwidth(BLOCK, 1) - measure.bandwidth(BLOCK, 0))
    return f"""# What "Number of Coeffs" and "Transition" do

Morvane shapes the signal with tanh at twice the host's sample rate, between
a half-band interpolator and a matching decimator. The two controls design
those filters: **"Number of Coeffs"** is their size (1 to 32 allpass
sections), **"Transition"** the width of their transition band around the
host's Nyquist frequency (24 kHz at 48 kHz): small values make it narrow and
steep, large values wide and gentle. The filters decide how much of what the
shaper adds above the host's band folds back into it as aliasing (tones
that are not harmonics of the input), how late the signal arrives, and what
the effect costs.

The alias levels, flatness, group delays, latencies and CPU figures were
measured through the plug-in itself (the bundle loaded as a host loads it,
by `morvane-render`) on {today}. The filter responses, the tanh curves and
the limits of an ideal 2x system come from the effect's own code (its
coefficient design and tanh curves, through `morvane-guide`). The page is
generated by `scripts/guide/make_settings_guide.py`.

## What the measurements show

{findings(alias, small, cpu, limits, curves)}
One behaviour to know in **{BLOCK}**: changing "Number of Coeffs" (in the
editor, from the host or by automation) sets the transition band to the
width that "Transition" {pinned:.3f} gives, until "Transition" itself is moved
again. The measurements here set "Number of Coeffs" first and "Transition"
after it, as a user who sets both does.

## Aliasing against the number of coefficients

![Alias level against Number of Coeffs, both classes, 0 and −6 dBFS](settings/alias.png)

The dashed line is what 2x oversampling allows with ideal filters for the
class's tanh curve (averaged over where the sine falls on the sample grid):
the harmonics that land straight in the audio band at the doubled rate.

## The half-band filter

![Magnitude response of the half-band filter for a few settings](settings/halfband.png)

Every setting is 3 dB down at 24 kHz; more coefficients deepen the stopband
above it, and a smaller Transition moves its edge towards 24 kHz, at the cost
of depth for a given number of coefficients. The curves below 24 kHz do not
reach the dry tone: the interpolator and the decimator together are an
allpass, so they act on the shaper's harmonics alone.

What "Transition" means in hertz: the stopband begins a width w above
24 kHz, and harmonics between 24 kHz and 24 kHz + w are only partly removed;
they fold back to between 24 kHz − w and 24 kHz. The alias figures above use
a 10 kHz sine, whose first harmonics above the band land at 30, 46 and
26 kHz at the doubled rate (the 5th and 7th folded there by the shaper
itself); other notes put theirs elsewhere, and the wider the band, the more
of them it catches. At 48 kHz (w scales with the sample rate):

{band_table()}
## The tanh curves

![The two tanh approximations against tanh, and their error](settings/tanh.png)

## {BLOCK}

{table(BLOCK, alias, small, cpu)}
## {RETAINED}

{table(RETAINED, alias, small, cpu)}
Group delays are in samples at 48 kHz, counted from the input, so they
include the reported latency.

## How it was measured

- **Alias level**: a 10 kHz sine at 0 dBFS (left channel) and −6 dBFS (right)
  at 48 kHz, rendered for 1.5 s; of the last second, the energy that is not
  at 10 or 20 kHz (or DC), relative to the 10 kHz line. 10 kHz, its
  harmonics and all their aliases fall on whole multiples of 2 kHz, so each
  sits in one FFT bin and no window is needed. The limit of 2x oversampling
  is the same figure for the curve applied to a perfectly interpolated sine
  at 96 kHz, keeping 0 to 24 kHz, over 32 positions of the sine on the sample
  grid.
- **Flatness and group delay**: a periodic multisine at −70 dBFS RMS (every
  1 Hz from 10 Hz to 23 kHz), where both curves are linear; after one second
  of settling, one period of the output divided by the input, bin by bin.
  Flatness is the gain's peak-to-peak from 20 Hz to 20 kHz; the group delay
  is the phase slope fitted over ±50 Hz.
- **CPU**: {measure.CPU_SECONDS} s of white noise at −12 dBFS in 512-sample
  blocks, the renderer's processing time per stereo frame, the best of
  {cpu_rounds} rounds over all settings, on {cpu_model()}. These figures
  depend on the machine and its load; the others do not.

Regenerate after building the plug-in and the two tools:

```sh
cmake --build build --target morvane_module morvane-render morvane-guide
scripts/guide/make_settings_guide.py build     # under a minute, {jobs} renders at a time
```
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder holding Morvane.vst3, morvane-render and morvane-guide")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1), help="parallel renders")
    parser.add_argument("--cpu-rounds", type=int, default=5, help="CPU rounds over all settings (the best counts)")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"), help="where settings.md goes")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    measure.renderer(build)
    measure.guide_tool(build)

    figures = os.path.join(args.out, "settings")
    os.makedirs(figures, exist_ok=True)
    _, alias, small, cpu = measure_all(build, args.jobs, args.cpu_rounds)
    limits = [measure.twice_rate_limit(build, 0), measure.twice_rate_limit(build, -6)]
    plot_halfband(build, os.path.join(figures, "halfband.png"))
    plot_alias(alias, limits, os.path.join(figures, "alias.png"))
    curves = plot_tanh(build, os.path.join(figures, "tanh.png"))
    with open(os.path.join(args.out, "settings.md"), "w") as f:
        f.write(page(alias, small, cpu, limits, curves, args.jobs, args.cpu_rounds))
    print(f"wrote {os.path.join(args.out, 'settings.md')} and {figures}/*.png")


if __name__ == "__main__":
    main()
