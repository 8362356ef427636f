#!/usr/bin/env python3
"""Checks a bundle's Contents/Resources/moduleinfo.json as hosts do.

    moduleinfo_check.py BUNDLE.vst3

The file must carry every key hosts require (at the top "Name", "Version",
"Factory Info" and "Classes"; in each class "CID", "Category", "Name",
"Vendor", "Version", "SDK Version", "Class Flags" and "Cardinality", with
"Sub Categories" and "Snapshots" optional lists), and each class entry must
say what the module's own factory reports through IPluginFactory2. The
factory is asked here through ctypes, with the records laid out anew from
the standard, so a layout fault on either side shows too.

Then the check proves it can fail: each required key removed, and each
compared value changed, must be refused.
"""

import copy
import ctypes
import json
import os
import sys

TOP_KEYS = ["Name", "Version", "Factory Info", "Classes"]
CLASS_KEYS = ["CID", "Category", "Name", "Vendor", "Version", "SDK Version", "Class Flags",
              "Cardinality"]
OPTIONAL_LISTS = ["Sub Categories", "Snapshots"]

# IIDs as on Linux: each of the four 32-bit words most significant byte first.
IID_FACTORY2 = bytes.fromhex("0007B650" "F24B4C0B" "A464EDB9" "F00B2ABB")
K_RESULT_OK = 0


class PClassInfo2(ctypes.Structure):
    _fields_ = [
        ("cid", ctypes.c_ubyte * 16),
        ("cardinality", ctypes.c_int32),
        ("category", ctypes.c_char * 32),
        ("name", ctypes.c_char * 64),
        ("classFlags", ctypes.c_uint32),
        ("subCategories", ctypes.c_char * 128),
        ("vendor", ctypes.c_char * 64),
        ("version", ctypes.c_char * 64),
        ("sdkVersion", ctypes.c_char * 64),
    ]


assert ctypes.sizeof(PClassInfo2) == 440


def factory_classes(module_path):
    """Every class as the factory's IPluginFactory2 reports it."""
    lib = ctypes.CDLL(module_path, mode=os.RTLD_NOW | os.RTLD_LOCAL)
    lib.GetPluginFactory.restype = ctypes.c_void_p
    factory = lib.GetPluginFactory()
    if not factory:
        raise SystemExit("GetPluginFactory returned null")

    def slot(obj, index, restype, *argtypes):
        table = ctypes.cast(obj, ctypes.POINTER(ctypes.POINTER(ctypes.c_void_p)))[0]
        return ctypes.CFUNCTYPE(restype, ctypes.c_void_p, *argtypes)(table[index])

    query = slot(factory, 0, ctypes.c_int32, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p))
    release = slot(factory, 2, ctypes.c_uint32)
    count = slot(factory, 4, ctypes.c_int32)
    f2 = ctypes.c_void_p()
    if query(factory, IID_FACTORY2, ctypes.byref(f2)) != K_RESULT_OK or not f2.value:
        raise SystemExit("the factory does not answer IPluginFactory2")
    info2 = slot(f2.value, 7, ctypes.c_int32, ctypes.c_int32, ctypes.POINTER(PClassInfo2))
    classes = []
    for i in range(count(factory)):
        ci = PClassInfo2()
        if info2(f2.value, i, ctypes.byref(ci)) != K_RESULT_OK:
            raise SystemExit("getClassInfo2(%d) failed" % i)
        classes.append({
            "CID": bytes(ci.cid).hex().upper(),
            "Category": ci.category.decode(),
            "Name": ci.name.decode(),
            "Vendor": ci.vendor.decode(),
            "Version": ci.version.decode(),
            "SDK Version": ci.sdkVersion.decode(),
            "Class Flags": ci.classFlags,
            "Cardinality": ci.cardinality,
            "Sub Categories": ci.subCategories.decode(),
        })
    release(f2.value)
    release(factory)
    return classes


def problems(doc, factory):
    """What a host would refuse in `doc`, given the factory's classes."""
    found = []
    if not isinstance(doc, dict):
        return ["the document is not an object"]
    for key in TOP_KEYS:
        if key not in doc:
            found.append("'%s' key missing" % key)
    classes = doc.get("Classes")
    if not isinstance(classes, list):
        return found + ["'Classes' is not a list"]
    if len(classes) != len(factory):
        found.append("%d classes, the factory has %d" % (len(classes), len(factory)))
    for i, entry in enumerate(classes):
        where = "class %d" % i
        if not isinstance(entry, dict):
            found.append(where + ": not an object")
            continue
        for key in CLASS_KEYS:
            if key not in entry:
                found.append("%s: '%s' key missing" % (where, key))
        for key in OPTIONAL_LISTS:
            if key in entry and not (isinstance(entry[key], list) and
                                     all(isinstance(v, str) for v in entry[key])):
                found.append("%s: '%s' is not a list of texts" % (where, key))
        for key in ("Class Flags", "Cardinality"):
            if key in entry and (not isinstance(entry[key], int) or isinstance(entry[key], bool)):
                found.append("%s: '%s' is not a number" % (where, key))
        if i >= len(factory):
            continue
        want = factory[i]
        have = dict(entry)
        have["Sub Categories"] = "|".join(entry.get("Sub Categories", []))
        for key, value in want.items():
            if key in have and have[key] != value:
                found.append("%s: %s is %r, the factory reports %r" % (where, key, have[key], value))
    return found


def mutations(doc):
    """Documents a host must refuse, each with what was changed."""
    for key in TOP_KEYS:
        bad = copy.deepcopy(doc)
        del bad[key]
        yield "without '%s'" % key, bad
    for i in range(len(doc["Classes"])):
        for key in CLASS_KEYS:
            bad = copy.deepcopy(doc)
            del bad["Classes"][i][key]
            yield "class %d without '%s'" % (i, key), bad
        for key, value in [("Version", "0.0.0"), ("SDK Version", "VST 3"), ("Class Flags", 1),
                           ("Sub Categories", ["Fx"]), ("Snapshots", "none"), ("CID", "0" * 32)]:
            bad = copy.deepcopy(doc)
            bad["Classes"][i][key] = value
            yield "class %d with %s %r" % (i, key, value), bad
    bad = copy.deepcopy(doc)
    bad["Classes"].pop()
    yield "a class missing", bad


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    bundle = sys.argv[1]
    name = os.path.splitext(os.path.basename(os.path.normpath(bundle)))[0]
    with open(os.path.join(bundle, "Contents", "Resources", "moduleinfo.json")) as f:
        doc = json.load(f)
    factory = factory_classes(os.path.join(bundle, "Contents", "x86_64-linux", name + ".so"))
    failed = problems(doc, factory)
    for p in failed:
        print("moduleinfo.json: " + p)
    for what, bad in mutations(doc):
        if not problems(bad, factory):
            print("check: accepted a document %s" % what)
            failed.append(what)
    if failed:
        return 1
    print("moduleinfo.json: %d classes agree with the factory" % len(factory))
    return 0


if __name__ == "__main__":
    sys.exit(main())
