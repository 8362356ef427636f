#!/usr/bin/python3
"""Checks of the settings guide's measurements.

    scripts/guide/test_settings.py BUILD_DIR

The analysis on synthetic signals with known answers, then one setting of
the block class rendered through the bundle: its group delay against the
one computed from the designed coefficients, and its alias level against
the limit of its tanh curve. Not a regeneration of the guide.
"""

import os
import sys
import tempfile
import unittest

import numpy as np

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402

BUILD = None


class Analysis(unittest.TestCase):
    def test_alias_level_of_a_known_spur(self):
        # The fundamental, a harmonic (not counted) and two spurs: 2 kHz at
        # -60 dBc and 22 kHz at -70 dBc.
        n = np.arange(measure.ANALYSED)
        tone = lambda hz, db: 10 ** (db / 20) * np.sin(2 * np.pi * hz * n / measure.RATE + 0.3)
        y = tone(10000, 0) + tone(20000, -20) + tone(2000, -60) + tone(22000, -70)
        expected = 10 * np.log10(1e-6 + 1e-7)
        self.assertAlmostEqual(measure.alias_dbc(y), expected, places=6)
        self.assertLess(measure.alias_dbc(tone(10000, 0) + tone(20000, -30)), -200)

    def test_transfer_of_a_delay_and_gain(self):
        # A circular delay of 7.5 samples (a half-sample shift in the
        # frequency domain) at half the level: flat at -6.02 dB, delay 7.5.
        x = measure.multisine(period=4800, low=10, high=2000)
        spectrum = np.fft.rfft(x)
        k = np.arange(len(spectrum))
        y = np.fft.irfft(0.5 * spectrum * np.exp(-2j * np.pi * k * 7.5 / len(x)), len(x))
        freqs, h = measure.transfer(y, x)
        gain = measure.gain_db(h)
        self.assertAlmostEqual(measure.flatness_db(freqs, gain, 100, 10000), 0, places=9)
        self.assertAlmostEqual(np.nanmean(gain), 20 * np.log10(0.5), places=9)
        self.assertAlmostEqual(measure.group_delay(freqs, h, 1000, span=100), 7.5, places=6)
        self.assertTrue(np.isnan(h[5]))

    def test_multisine_is_periodic_and_at_its_level(self):
        x = measure.multisine()
        self.assertEqual(len(x), measure.PERIOD)
        self.assertAlmostEqual(20 * np.log10(np.sqrt(np.mean(x ** 2))), measure.MULTISINE_RMS_DB, places=9)
        self.assertLess(np.abs(x).max() / np.sqrt(np.mean(x ** 2)), 2.5)  # Schroeder phases


class ThroughTheBundle(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if BUILD is None:
            raise unittest.SkipTest("needs the build folder")

    def test_block_class_at_its_defaults(self):
        cls, count, transition = measure.CLASSES[0], 16, 0.01
        with tempfile.TemporaryDirectory() as work:
            sines, multisine, _ = measure.write_inputs(work)
            r = measure.measure_response(BUILD, cls, count, transition, multisine, work)
            a0, a6 = measure.measure_sines(BUILD, cls, count, transition, sines, work)
        # The reported latency plus the allpass pair's delay, from the coefficients.
        w = 2 * np.pi * 1000 / measure.RATE
        coefficients = measure.coefficients(BUILD, count, measure.bandwidth(cls, transition))
        expected = 16 + sum((1 - a * a) / (1 + 2 * a * np.cos(w) + a * a) for a in coefficients)
        self.assertEqual(r["latency"], 16)
        self.assertAlmostEqual(r["delay_1k"], expected, delta=0.01)
        self.assertLess(r["flatness"], 0.01)
        # At 16 coefficients the filters are not the limit: the curve is.
        limits = [measure.twice_rate_limit(BUILD, 0)[0], measure.twice_rate_limit(BUILD, -6)[0]]
        for measured, (_, low, high) in zip((a0, a6), limits):
            self.assertGreater(measured, low - 0.5)
            self.assertLess(measured, high + 0.5)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
