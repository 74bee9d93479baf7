#!/usr/bin/python3
"""Reads an HLS folder with outside parsers, for the tests: the playlists with
Debian's python3-m3u8, the SCTE-35 sections with npm's scte35, and prints
what they found as JSON."""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

import m3u8


def media(path):
    playlist = m3u8.load(str(path))
    segments = []
    for s in playlist.segments:
        segments.append({
            "uri": s.uri,
            "duration": s.duration,
            "pdt": s.program_date_time.isoformat(timespec="milliseconds") if s.program_date_time else None,
            "cue_out": bool(s.cue_out_start),
            "cue_in": bool(s.cue_in),
            "dateranges": [{"id": d.id, "start": d.start_date, "end": d.end_date,
                            "planned": d.planned_duration, "duration": d.duration,
                            "out": d.scte35_out, "in": d.scte35_in} for d in s.dateranges],
        })
    return {"target": playlist.target_duration, "sequence": playlist.media_sequence,
            "ended": playlist.is_endlist, "segments": segments}


def playlists(folder):
    folder = pathlib.Path(folder)
    master = m3u8.load(str(folder / "master.m3u8"))
    variants = []
    for p in master.playlists:
        info = p.stream_info
        variants.append({"uri": p.uri, "bandwidth": info.bandwidth, "resolution": list(info.resolution),
                         "codecs": info.codecs, "media": media(folder / p.uri)})
    subtitles = [{"uri": m.uri, "group": m.group_id} for m in master.media if m.type == "SUBTITLES"]
    return {"variants": variants, "subtitles": subtitles}


def scte35(modules, sections):
    """Decodes each hex section with the npm package (its ES module files,
    whose imports name no extension, copied beside a runner that node loads).
    Its 0.2.4 reads a splice_insert's splice_time from the section's start
    instead of the command's (a DataView on the buffer without the view's
    offset): the copy reads it from the command."""
    lib = pathlib.Path(modules) / "scte35" / "build" / "lib"
    with tempfile.TemporaryDirectory() as work:
        for name in ("scte35", "descriptors"):
            text = (lib / (name + ".js")).read_text()
            text = re.sub(r'from "\./descriptors"', 'from "./descriptors.mjs"', text)
            text = text.replace("new DataView(view.buffer, offset, 5)",
                                "new DataView(view.buffer, view.byteOffset + offset, 5)")
            (pathlib.Path(work) / (name + ".mjs")).write_text(text)
        runner = pathlib.Path(work) / "run.mjs"
        runner.write_text('import { SCTE35 } from "./scte35.mjs";\n'
                          'console.log(JSON.stringify(process.argv.slice(2).map(h => SCTE35.parseFromHex(h))));\n')
        out = subprocess.run(["node", str(runner)] + sections, capture_output=True, text=True, check=True)
        return json.loads(out.stdout)


if __name__ == "__main__":
    if sys.argv[1] == "playlists":
        print(json.dumps(playlists(sys.argv[2])))
    elif sys.argv[1] == "scte35":
        print(json.dumps(scte35(sys.argv[2], sys.argv[3:])))
