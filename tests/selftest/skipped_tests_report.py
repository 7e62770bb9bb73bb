#!/usr/bin/env python3
"""Runs scripts/skipped-tests.py (the path given) on made-up build trees: a
tree whose tests never ran is named so and fails the report; a tree whose run
skipped a test lists it with its reason and passes."""
import pathlib
import subprocess
import sys
import tempfile

JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux-c++" tests="2" failures="0" disabled="0" skipped="1">
  <testcase name="test_ran" classname="test_ran" time="1"><system-out>PASS</system-out></testcase>
  <testcase name="test_skipped" classname="test_skipped" time="1">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>SKIP   : Test::case() no port here
   Loc: [tst_x.cpp(1)]</system-out>
  </testcase>
</testsuite>
"""


def report(script, *trees):
    done = subprocess.run([sys.executable, script, *map(str, trees)], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def expect(condition, what, output):
    if not condition:
        sys.exit(f"{what}:\n{output}")


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        ran = pathlib.Path(folder, "ran")
        (ran / "Testing").mkdir(parents=True)
        (ran / "Testing" / "ctest-junit.xml").write_text(JUNIT)
        never = pathlib.Path(folder, "never")
        never.mkdir()

        code, output = report(script, ran)
        expect(code == 0, "a run with a skipped test passes", output)
        expect("test_skipped" in output and "no port here" in output, "the skipped test and its reason are listed",
               output)
        expect("test_ran" not in output, "a test that ran is not listed", output)

        code, output = report(script, ran, never)
        expect(code == 1, "a tree whose tests never ran fails the report", output)
        expect(f"Tests of {never}: never ran" in output, "the tree that never ran is named so", output)
        expect(f"Skipped tests of {never}: none" not in output, "a tree that never ran reads as no skip", output)
    print("skipped-tests report: all cases pass")


if __name__ == "__main__":
    main()
