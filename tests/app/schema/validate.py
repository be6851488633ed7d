#!/usr/bin/env python3
"""Validates scene files and prefabs against `karanlik schema`: validate.py SCHEMA FILE...
Prints each file that fails with the first reason, one a line; exits 1 when any fails."""
import json
import sys

import jsonschema


def without_comments(text):
    # Scene files allow // and /* */ comments outside strings; JSON does not.
    out, i, in_string = [], 0, False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def main():
    with open(sys.argv[1]) as f:
        schema = json.load(f)
    validator = jsonschema.Draft7Validator(schema)
    failed = 0
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            doc = json.loads(without_comments(f.read()))
        error = jsonschema.exceptions.best_match(validator.iter_errors(doc))
        if error is not None:
            failed += 1
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"{path}: /{where}: {error.message}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
