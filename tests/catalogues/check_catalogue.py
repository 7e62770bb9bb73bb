#!/usr/bin/env python3
"""Runs lupdate over the sources of a catalogue into a copy of it and fails
listing every text the catalogue lacks, leaves untranslated or translates as
empty, and every tr() lupdate cannot place in a context (such a text never
reaches the catalogue)."""
import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def lupdate_project(cmake, generator, project_cmake, work):
    project = work / "project.json"
    subprocess.run([cmake, f"-DIN_FILE={project_cmake}", f"-DOUT_FILE={project}", "-P", generator], check=True)
    return project


def translated_texts(translation):
    """The texts of a translation: its plural forms, or its one text."""
    forms = translation.findall("numerusform")
    return [form.text for form in forms] if forms else [translation.text]


def untranslated(catalogue):
    """Texts left unfinished, and texts whose translation (or one of its plural
    forms) is empty: a finished but empty translation shows the English text."""
    found = []
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("vanished", "obsolete"):
                continue
            text = f"{name}: \"{message.findtext('source')}\""
            if translation.get("type") == "unfinished":
                found.append(f"not translated: {text}")
            elif not all(translated_texts(translation)):
                found.append(f"empty translation: {text}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--generator", required=True, help="Qt's GenerateLUpdateProject.cmake")
    parser.add_argument("--project", required=True, help="the .cmake project file of the lupdate target")
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("options", nargs="*", help="lupdate options of the lupdate target")
    args = parser.parse_args()

    work = pathlib.Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    copy = work / pathlib.Path(args.catalogue).name
    shutil.copyfile(args.catalogue, copy)
    project = lupdate_project(args.cmake, args.generator, args.project, work)
    run = subprocess.run([args.lupdate, "-project", str(project), *args.options, "-ts", str(copy)],
                         capture_output=True, text=True)
    output = run.stdout + run.stderr
    if run.returncode != 0:
        print(output)
        return 1

    faults = [line.strip() for line in output.splitlines() if re.search(r"cannot be called without context", line)]
    faults += untranslated(copy)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} texts of {pathlib.Path(args.catalogue).name} are missing, unfinished or empty; "
              "run the catalogue's lupdate target and translate them")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
