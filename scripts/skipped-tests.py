#!/usr/bin/env python3
"""Lists the tests the last ctest run of each build tree skipped, with the
reasons they gave, from the JUnit file that scripts/test.sh has ctest write
(<tree>/Testing/ctest-junit.xml). A tree without that file ran no tests (its
build or an earlier run failed): it is named as such, and the exit status is 1,
since none of its tests passed. With --refuse LABEL it fails too when a skipped
test carries that ctest label: a full-disk test (label fulldisk) that could not
mount its small disk tested nothing, and CI must not pass without it."""
import argparse
import json
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

JUNIT = "Testing/ctest-junit.xml"


def skipped_tests(tree):
    """(name, reasons) of each test the last run in `tree` skipped; None when no run left its results."""
    junit = tree / JUNIT
    if not junit.exists():
        return None
    skipped = []
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        if case.find("skipped") is not None:
            output = case.findtext("system-out") or ""
            reasons = [line.strip() for line in output.splitlines() if re.match(r"SKIP\s*:", line)]
            skipped.append((case.get("name"), reasons))
    return skipped


def labelled(tree, label):
    """Names of the tests of `tree` that carry the ctest label `label`."""
    listing = subprocess.run(["ctest", "--show-only=json-v1", "--test-dir", str(tree)],
                             capture_output=True, text=True, check=True)
    names = set()
    for test in json.loads(listing.stdout).get("tests", []):
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS" and label in prop["value"]:
                names.add(test["name"])
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refuse", metavar="LABEL", help="fail when a test of this label skipped")
    parser.add_argument("trees", nargs="+", type=pathlib.Path)
    args = parser.parse_args()

    refused = []
    never_ran = []
    for tree in args.trees:
        skipped = skipped_tests(tree)
        if skipped is None:
            print(f"Tests of {tree}: never ran (no {JUNIT})")
            never_ran.append(str(tree))
            continue
        if not skipped:
            print(f"Skipped tests of {tree}: none")
            continue
        print(f"Skipped tests of {tree}:")
        for name, reasons in skipped:
            print(f"  {name}")
            for reason in reasons:
                print(f"      {reason}")
        if args.refuse:
            mandatory = labelled(tree, args.refuse)
            refused += [name for name, _ in skipped if name in mandatory]
    if never_ran:
        print(f"No tests ran in: {', '.join(never_ran)}.", file=sys.stderr)
    if refused:
        print(f"These tests (label {args.refuse}) must run, not skip: {', '.join(refused)}. "
              "A full-disk test mounts a small tmpfs of its own and needs mount privilege "
              "(root with CAP_SYS_ADMIN).", file=sys.stderr)
    return 1 if never_ran or refused else 0


if __name__ == "__main__":
    sys.exit(main())
