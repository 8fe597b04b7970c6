#!/usr/bin/env python3
"""Checks the script VM's binding listing against the server's script interface.

Reads the console output of a server that ran "script_dump_all" with the
recording script VM, which prints one line per binding: "function <name>",
"class <name>", "method <class>.<name>", "value <name>". The expected names
are the server's global script functions in their registration order, the
"CEntities" class with its methods, the "CScriptKeyValues" class with its
methods, and the root value "Entities".

Usage: script_bindings.py OUTPUT_FILE      (exit 0 when everything matches)
       script_bindings.py --selftest
"""
import sys

FUNCTIONS = [
    "ShowMessage", "SendToConsole", "GetMapName", "LoopSinglePlayerMaps", "TraceLine", "Time",
    "FrameTime", "DoEntFire", "EntFireByHandle", "DoUniqueString", "CreateSceneEntity",
    "DebugDrawBox", "DebugDrawLine", "DoIncludeScript", "CreateProp", "RecordAchievementEvent",
    "GetDeveloperLevel",
]
CLASSES = {
    "CEntities": [
        "First", "Next", "CreateByClassname", "FindByClassname", "FindByName", "FindInSphere",
        "FindByTarget", "FindByModel", "FindByNameNearest", "FindByNameWithin",
        "FindByClassnameNearest", "FindByClassnameWithin",
    ],
    "CScriptKeyValues": [
        "FindKey", "GetFirstSubKey", "GetNextKey", "GetKeyInt", "GetKeyFloat", "GetKeyBool",
        "GetKeyString", "IsKeyEmpty", "ReleaseKeyValues",
    ],
}
VALUES = ["Entities"]


def check(text):
    """Returns a list of problems; empty when the listing matches."""
    lines = [l.strip() for l in text.splitlines()]
    problems = []
    functions = [l[len("function "):] for l in lines if l.startswith("function ")]
    if functions[:len(FUNCTIONS)] != FUNCTIONS:
        problems.append("functions differ: %r" % functions)
    classes = {l[len("class "):] for l in lines if l.startswith("class ")}
    methods = {}
    for l in lines:
        if l.startswith("method "):
            cls, _, name = l[len("method "):].partition(".")
            methods.setdefault(cls, []).append(name)
    for cls, expected in CLASSES.items():
        if cls not in classes:
            problems.append("class %s missing" % cls)
        if methods.get(cls, []) != expected:
            problems.append("methods of %s differ: %r" % (cls, methods.get(cls)))
    values = [l[len("value "):] for l in lines if l.startswith("value ")]
    for value in VALUES:
        if value not in values:
            problems.append("value %s missing" % value)
    return problems


def selftest():
    good = "\n".join(["function " + f for f in FUNCTIONS] +
                     sum([["class " + c] + ["method %s.%s" % (c, m) for m in ms]
                          for c, ms in CLASSES.items()], []) + ["value Entities"])
    assert check(good) == [], check(good)
    assert check(good.replace("function Time\n", "")) != []
    assert check(good.replace("method CEntities.Next\n", "")) != []
    assert check(good.replace("value Entities", "")) != []
    return 0


def main(argv):
    if argv[1:] == ["--selftest"]:
        return selftest()
    if len(argv) != 2:
        print(__doc__)
        return 2
    with open(argv[1], encoding="utf-8", errors="replace") as f:
        problems = check(f.read())
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
