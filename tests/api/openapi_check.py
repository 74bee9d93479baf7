"""What the control API's description says of one answer: the operation a
request reaches, the statuses it may answer and the shape of each body."""

import json
import re

from jsonschema import Draft202012Validator, FormatChecker, RefResolver

PREFIX = "/api/v1"


class Description:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.doc = json.load(f)
        self.resolver = RefResolver.from_schema(self.doc)

    def operations(self, path):
        """The methods a path takes, by name, or None for a path not described."""
        item = self.doc["paths"].get(path)
        if item is None:
            return None
        return {m: op for m, op in item.items() if m in ("get", "head", "post", "put", "delete", "patch", "options")}

    def schema(self, ref):
        return self.resolver.resolve(ref)[1]

    def response(self, operation, status):
        responses = operation["responses"]
        found = responses.get(str(status)) or responses.get(f"{str(status)[0]}XX") or responses.get("default")
        if found and "$ref" in found:
            found = self.schema(found["$ref"])
        return found

    def check(self, method, full_path, status, headers, body):
        """The faults of one answer against the description: [] when it is as described."""
        method = method.lower()
        path = full_path.split("?", 1)[0]
        if not path.startswith(PREFIX + "/"):
            return []
        path = path[len(PREFIX):]
        faults = []
        operations = self.operations(path)
        error_schema = {"$ref": "#/components/schemas/Error"}
        if operations is None or method not in operations:
            # A path that is not described is 404 (or refused before routing:
            # 400, 401, 403, 408, 411, 413, 421, 431); a known path and a method
            # it does not take 405 with Allow (OPTIONS: a CORS preflight, 204/403).
            allowed = {400, 401, 403, 404, 408, 411, 413, 421, 429, 431}
            if operations is not None:
                allowed |= {405}
                if method == "options":
                    allowed |= {204}
            if status not in allowed:
                faults.append(f"{method.upper()} {path}: answered {status}, not one of {sorted(allowed)}")
            if status == 405 and "allow" not in headers:
                faults.append(f"{method.upper()} {path}: 405 without Allow")
            if status >= 400 and method != "head":
                faults += self.body_faults(error_schema, headers, body, f"{method.upper()} {path} {status}")
            return faults
        response = self.response(operations[method], status)
        if response is None:
            return [f"{method.upper()} {path}: answered {status}, which is not described"]
        content = response.get("content", {})
        if method == "head" or not content:
            if method == "head" and body:
                faults.append(f"HEAD {path}: a body of {len(body)} bytes")
            return faults
        if "application/json" in content and status != 101:
            faults += self.body_faults(content["application/json"]["schema"], headers, body,
                                       f"{method.upper()} {path} {status}")
        return faults

    def body_faults(self, schema, headers, body, where):
        ctype = headers.get("content-type", "")
        if not ctype.startswith("application/json"):
            return [f"{where}: content type {ctype!r}, not JSON"]
        try:
            value = json.loads(body)
        except ValueError as e:
            return [f"{where}: the body is not JSON ({e})"]
        validator = Draft202012Validator(schema, resolver=self.resolver, format_checker=FormatChecker())
        return [f"{where}: {'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator.iter_errors(value)]


def parse_head(head):
    """The header fields of an answer's head, by lower-case name."""
    fields = {}
    for line in re.split(r"\r?\n", head)[1:]:
        name, _, value = line.partition(":")
        if name:
            fields[name.strip().lower()] = value.strip()
    return fields
