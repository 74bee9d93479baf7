#!/usr/bin/env python3
"""A now-playing page from the channel's control API.

Writes now-playing.html (the entry on air, the next one and when the queue
runs out) and rewrites it at each event of the API's events WebSocket; a web
server or a browser pointed at the file shows it. Only Python's own library.

    python3 scripts/now-playing.py --token my-secret-token [--url http://127.0.0.1:7070]
"""
import argparse
import base64
import html
import json
import os
import socket
import struct
import urllib.parse
import urllib.request


def get(url, token, path):
    request = urllib.request.Request(url + "/api/v1/" + path, headers={"Authorization": "Bearer " + token})
    with urllib.request.urlopen(request, timeout=5) as reply:
        return json.load(reply)


def write_page(status, out):
    def entry(e):
        if not e:
            return "&mdash;"
        return "%s <small>(%s, %d s)</small>" % (html.escape(e["name"] or e["file"]), html.escape(e.get("start") or ""), e["duration"])
    page = """<!doctype html><meta charset="utf-8"><title>Now playing</title>
<h1>%s</h1><p>Now: %s</p><p>Next: %s</p><p>The queue runs out at %s</p>""" % (
        "On air" if status["onAir"] else "Off air", entry(status["onAirEntry"]), entry(status["next"]),
        html.escape(status["queueEnds"] or "&mdash;"))
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(out + ".tmp", out)


def events(url, token):
    """Yields each event message of the WebSocket, as a dict."""
    parts = urllib.parse.urlsplit(url)
    sock = socket.create_connection((parts.hostname, parts.port or 80))
    key = base64.b64encode(os.urandom(16)).decode()
    sock.sendall(("GET /api/v1/events HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nAuthorization: Bearer %s\r\n\r\n"
                  % (parts.netloc, key, token)).encode())
    stream = sock.makefile("rb")
    if b" 101 " not in stream.readline():
        raise SystemExit("the events socket was refused (token?)")
    while stream.readline() not in (b"\r\n", b""):
        pass
    while True:
        head = stream.read(2)
        if len(head) < 2:
            return
        opcode, length = head[0] & 0x0F, head[1] & 0x7F
        if length == 126:
            length = struct.unpack(">H", stream.read(2))[0]
        elif length == 127:
            length = struct.unpack(">Q", stream.read(8))[0]
        payload = stream.read(length)
        if opcode == 8:
            return
        if opcode == 1:
            yield json.loads(payload)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", default="http://127.0.0.1:7070")
    parser.add_argument("--token", default=os.environ.get("PELLIOR_CONTROL_TOKEN", ""))
    parser.add_argument("--out", default="now-playing.html")
    args = parser.parse_args()
    status = get(args.url, args.token, "status")
    write_page(status, args.out)
    print("now:", (status["onAirEntry"] or {}).get("file"), " next:", (status["next"] or {}).get("file"))
    for event in events(args.url, args.token):
        if event["event"] in ("entry-start", "session-start", "session-stop", "status"):
            status = event.get("status") or get(args.url, args.token, "status")
            write_page(status, args.out)
        print(event["at"], event["event"], event.get("file", ""))


if __name__ == "__main__":
    main()
