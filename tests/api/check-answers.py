#!/usr/bin/env python3
"""Checks every control API answer the test run kept (PELLIOR_API_ANSWERS
files: one JSON line an answer) against the API's OpenAPI description."""

import base64
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from openapi_check import Description, parse_head  # noqa: E402


def main():
    description = Description(sys.argv[1])
    files = sorted(glob.glob(os.path.join(sys.argv[2], "*.jsonl")))
    checked, faults = 0, []
    for name in files:
        with open(name, encoding="utf-8") as f:
            for line in f:
                answer = json.loads(line)
                if answer["status"] == 0:
                    continue  # no answer: a test of a connection that was closed or timed out
                checked += 1
                faults += [f"{os.path.basename(name)}: {fault}" for fault in description.check(
                    answer["method"], answer["path"], answer["status"], parse_head(answer["head"]),
                    base64.b64decode(answer["body"]))]
    for fault in faults:
        print(fault)
    print(f"{checked} answers of {len(files)} test programs checked, {len(faults)} faults")
    if checked == 0:
        print("no answers were kept: the tests that ask the API did not run")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
