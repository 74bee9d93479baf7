#!/usr/bin/env python3
"""Each command block of README.md is still a command the checkout has: the
scripts it runs exist and are executable, the files and paths it names are
there or made by the scripts, the options it gives are the programs' own, and
the API paths it asks are in the API's description."""

import json
import os
import re
import shlex
import sys

top = sys.argv[1]


def read(relative):
    with open(os.path.join(top, relative), encoding="utf-8") as f:
        return f.read()


readme = read("README.md")
description = json.loads(read("docs/openapi.json"))
faults = []
commands = 0

# The blocks are the lines indented by four blanks after a blank line.
blocks, block, previous = [], [], ""
for line in readme.split("\n") + [""]:
    if line.startswith("    ") and (block or previous.strip() == ""):
        block.append(line[4:])
    elif block:
        blocks.append(block)
        block = []
    previous = line


def check_word(word, line, first):
    if word.startswith("scripts/"):
        path = os.path.join(top, word)
        if not os.path.isfile(path):
            faults.append(f"{line}: {word} is not in the checkout")
        elif first and not os.access(path, os.X_OK):
            faults.append(f"{line}: {word} is not an executable script")
        if word.endswith(".py"):
            options = set(re.findall(r'add_argument\("(--[a-z-]+)"', read(word)))
            for option in re.findall(r"(?<!\S)(--[a-z-]+)", line):
                if option not in options:
                    faults.append(f"{line}: {word} has no option {option}")
    if word.startswith('"$PWD/') or word.startswith("$PWD/"):
        relative = word.strip('"').replace("$PWD/", "")
        if relative.startswith("build/release/") and "build/release" not in read("scripts/run.sh"):
            faults.append(f"{line}: scripts/run.sh does not build into build/release")
        elif relative.startswith("build/release/src/app/pellior") is False and not os.path.exists(os.path.join(top, relative)):
            faults.append(f"{line}: {relative} is not in the checkout")


for block in blocks:
    variables = {}
    for line in block:
        if not line.strip():
            continue
        commands += 1
        for part in re.split(r"&&|;", line):
            words = shlex.split(part, posix=False)
            if not words:
                continue
            if "=" in words[0] and not words[0].startswith("-"):
                name, _, value = words[0].partition("=")
                variables[name] = value
                continue
            for i, word in enumerate(words):
                check_word(word, line, i == 0)
            if words[0] == "curl":
                target = next((w for w in words if w.startswith("$A/")), None)
                if target is None:
                    faults.append(f"{line}: a curl without an API path")
                    continue
                path = target[2:]
                method = words[words.index("-X") + 1].lower() if "-X" in words else "get"
                operation = description["paths"].get(path, {}).get(method)
                if operation is None:
                    faults.append(f"{line}: {method.upper()} {path} is not in docs/openapi.json")
                elif "-d" in words:
                    body = json.loads(words[words.index("-d") + 1].strip("'"))
                    schema = operation["requestBody"]["content"]["application/json"]["schema"]
                    missing = [k for k in schema.get("required", []) if k not in body]
                    if missing:
                        faults.append(f"{line}: the body lacks {missing}")
            if words[0] == "pellior" or words[0].endswith("/pellior"):
                for option in [w for w in words[1:] if w.startswith("--")]:
                    if option not in read("src/app/main.cpp") and option not in read("src/app/ProgramStartUp.cpp"):
                        faults.append(f"{line}: the program has no option {option}")
            if words[0] == "cp" and "scripts/pellior.service" in words and not os.path.isfile(os.path.join(top, "scripts/pellior.service")):
                faults.append(f"{line}: scripts/pellior.service is missing")
        if "A=http://127.0.0.1:7070/api/v1" in line and "7070" not in read("src/core/SettingsControl.cpp"):
            faults.append(f"{line}: the default port is no longer 7070")

for link in re.findall(r"\]\(([^)#]+)\)", readme):
    if not link.startswith("http") and not os.path.exists(os.path.join(top, link)):
        faults.append(f"a link to {link}, which is not in the checkout")

for fault in faults:
    print(fault)
print(f"{commands} command lines of README.md checked, {len(faults)} faults")
sys.exit(1 if faults or commands == 0 else 0)
