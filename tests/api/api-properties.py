#!/usr/bin/env python3
"""A property-based run against the real program: paths, methods, parameters
and bodies drawn from the API's OpenAPI description (and beside it), sent with
the token; every answer must be as described and none a 5xx.

    api-properties.py DESCRIPTION PORT TOKEN [EXAMPLES]
"""

import http.client
import json
import os
import sys
import time

from hypothesis import HealthCheck, given, settings, strategies as st

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from openapi_check import PREFIX, Description  # noqa: E402

description = Description(sys.argv[1])
port = int(sys.argv[2])
token = sys.argv[3]
examples = int(sys.argv[4]) if len(sys.argv) > 4 else 200
paths = sorted(description.doc["paths"])
METHODS = ["GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"]


def from_schema(schema):
    """Values a schema allows, drawn near its bounds."""
    if "$ref" in schema:
        return from_schema(description.schema(schema["$ref"]))
    kind = schema.get("type")
    if kind == "object":
        properties = schema.get("properties", {})
        required = {name: from_schema(properties[name]) for name in schema.get("required", [])}
        optional = {name: from_schema(s) for name, s in properties.items() if name not in required}
        return st.fixed_dictionaries(required, optional=optional)
    if kind == "integer":
        return st.integers(schema.get("minimum", -1000), schema.get("maximum", 1000))
    if kind == "string":
        return st.text(max_size=schema.get("maxLength", 80))
    if kind == "boolean":
        return st.booleans()
    return st.none()


json_values = st.recursive(st.none() | st.booleans() | st.integers() | st.floats(allow_nan=False) | st.text(max_size=20),
                           lambda inner: st.lists(inner, max_size=4) | st.dictionaries(st.text(max_size=8), inner, max_size=4),
                           max_leaves=12)


@st.composite
def requests(draw):
    path = draw(st.sampled_from(paths) | st.text("abcdefghijklmnopqrstuvwxyz./-_%", min_size=1, max_size=20).map(lambda t: "/" + t))
    item = description.operations(path) or {}
    method = draw(st.sampled_from(sorted(m.upper() for m in item) or ["GET"]) | st.sampled_from(METHODS))
    body = b""
    operation = item.get(method.lower())
    if method in ("POST", "PUT", "PATCH"):
        schema = (operation or {}).get("requestBody", {}).get("content", {}).get("application/json", {}).get("schema")
        valid = from_schema(schema).map(lambda v: json.dumps(v).encode()) if schema else st.just(b"")
        body = draw(valid | json_values.map(lambda v: json.dumps(v).encode()) | st.binary(max_size=64))
    query = draw(st.just("") | st.text("abc=&%01", max_size=12).map(lambda t: "?" + t))
    return method, PREFIX + path + query, body


failures = []


def ask(method, target, body):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Authorization": f"Bearer {token}", "Host": "localhost"}
    if body or method in ("POST", "PUT", "PATCH"):
        headers["Content-Length"] = str(len(body))
    connection.putrequest(method, target, skip_host=True, skip_accept_encoding=True)
    for name, value in headers.items():
        connection.putheader(name, value)
    connection.endheaders(body)
    answer = connection.getresponse()
    data = answer.read()
    fields = {name.lower(): value for name, value in answer.getheaders()}
    connection.close()
    return answer.status, fields, data


@settings(max_examples=examples, deadline=None, derandomize=True,
          suppress_health_check=[HealthCheck.too_slow, HealthCheck.filter_too_much])
@given(requests())
def test_every_answer_as_described(request):
    method, target, body = request
    # Paced under the API's connection rate for one address.
    time.sleep(0.07)
    status, fields, data = ask(method, target, body)
    faults = description.check(method, target, status, fields, data)
    if status >= 500:
        faults.append(f"{method} {target}: {status}")
    if faults:
        failures.append((method, target, body[:80], faults))
    assert not faults, faults


if __name__ == "__main__":
    try:
        test_every_answer_as_described()
        print(f"{examples} requests drawn from the description: no failure")
        sys.exit(0)
    except Exception as e:  # hypothesis reports the smallest failing request
        for method, target, body, faults in failures[-3:]:
            print(method, target, body, faults)
        print("failure:", e)
        sys.exit(1)
