#!/usr/bin/env python3
"""The dependency check passes on the tree as it is and fails on each fault
planted into it: cycles, upward and sideways includes, private headers used
outside their folder, unused links, an adapter's header included by the
effect or by another format's adapter.

  planted_test.py CHECKER GRAPH SOURCE_ROOT
"""

import subprocess
import sys

# (what, planted arguments, exit code, a line the check must print)
CASES = [
    ("the tree as it is", [], 0, "no cycle, every include declared"),
    ("a two-library cycle", ["--plant-edge", "morvane_common", "morvane_plugin"], 1,
     "cycle: morvane_common -> morvane_plugin -> morvane_common"),
    ("a longer cycle", ["--plant-edge", "morvane_framework_param", "morvane_effect"], 1,
     "cycle: "),
    ("an upward include", ["--plant-include", "src/common/error.cpp", "plugin/component.hpp"], 1,
     'morvane_common: src/common/error.cpp includes "plugin/component.hpp" of morvane_plugin,'
     " which morvane_common does not link"),
    ("a sideways include not declared",
     ["--plant-include", "src/framework/bus/bus.cpp", "framework/midi/events.hpp"], 1,
     'morvane_framework_bus: src/framework/bus/bus.cpp includes "framework/midi/events.hpp"'),
    ("an include in a header-only folder",
     ["--plant-include", "src/ui/uitimer/uitimer.hpp", "vst3/errors.hpp"], 1,
     'morvane_ui_uitimer: src/ui/uitimer/uitimer.hpp includes "vst3/errors.hpp"'),
    ("a test reaching past its links",
     ["--plant-include", "tests/common/error_test.cpp", "ui/native/window.hpp"], 1,
     "which common_test does not reach through its links"),
    ("a private header used outside its folder",
     ["--plant-include", "src/panelkit/panel.cpp", "ui/native/x11_errors_p.hpp"], 1,
     'morvane_panelkit: src/panelkit/panel.cpp includes "ui/native/x11_errors_p.hpp", private to'
     " src/ui/native"),
    ("an adapter reaching into another format's runtime",
     ["--plant-include", "src/clap/params.cpp", "plugin/guard.hpp",
      "--plant-edge", "morvane_clap_adapter", "morvane_plugin"], 1,
     'src/clap/params.cpp includes "plugin/guard.hpp" of the VST3 adapter (src/plugin): the CLAP'
     " adapter includes no other format's"),
    ("an adapter header in the LV2 adapter",
     ["--plant-include", "src/lv2/effect.cpp", "bridge/host.hpp"], 1,
     'src/lv2/effect.cpp includes "bridge/host.hpp" of the VST3 adapter (src/bridge)'),
    ("the VST3 runtime including another format's adapter",
     ["--plant-include", "src/plugin/process.cpp", "clap/outbox.hpp"], 1,
     'src/plugin/process.cpp includes "clap/outbox.hpp" of the CLAP adapter (src/clap): the VST3'
     " adapter includes no other format's"),
    ("the effect including an adapter",
     ["--plant-include", "src/morvane/product.cpp", "plugin/product.hpp",
      "--plant-edge", "morvane_effect", "morvane_plugin"], 1,
     'src/morvane/product.cpp includes "plugin/product.hpp" of the VST3 adapter (src/plugin): the'
     " format-neutral code includes no adapter"),
    ("a link nothing uses", ["--plant-edge", "morvane_fontstore", "morvane_vst3"], 1,
     "morvane_fontstore: links morvane_vst3 but includes nothing of it"),
]


def main(checker, graph, root):
    failed = 0
    for what, planted, code, line in CASES:
        run = subprocess.run([sys.executable, checker, graph, root] + planted,
                             capture_output=True, text=True)
        out = run.stdout + run.stderr
        if run.returncode != code or line not in out:
            failed += 1
            print("FAIL %s: exit %d (want %d), output:\n%s" % (what, run.returncode, code, out))
        else:
            print("ok   %s" % what)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
