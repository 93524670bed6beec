#!/usr/bin/env python3
"""Reads a DXF file with ezdxf, audits it and prints one JSON object: the
version the file declares, the audit's errors and fixes, the header values
the tests look at, the layers in table order and every model space entity
with its layer, colours and geometry. Exit 0 when the file could be read
(the tests judge the audit), 1 when not."""
import json
import sys

import ezdxf


def xy(v):
    return [float(v[0]), float(v[1])]


def describe(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer, "color": e.dxf.get("color", 256),
         "true_color": e.dxf.get("true_color", None), "linetype": e.dxf.get("linetype", "BYLAYER")}
    t = e.dxftype()
    if t == "LINE":
        d["start"], d["end"] = xy(e.dxf.start), xy(e.dxf.end)
    elif t == "LWPOLYLINE":
        d["points"] = [[p[0], p[1]] for p in e.get_points("xy")]
        d["closed"] = bool(e.closed)
    elif t in ("CIRCLE", "ARC"):
        d["center"], d["radius"] = xy(e.dxf.center), e.dxf.radius
        if t == "ARC":
            d["start_angle"], d["end_angle"] = e.dxf.start_angle, e.dxf.end_angle
    elif t == "ELLIPSE":
        d["center"], d["major_axis"], d["ratio"] = xy(e.dxf.center), xy(e.dxf.major_axis), e.dxf.ratio
        d["start_param"], d["end_param"] = e.dxf.start_param, e.dxf.end_param
    elif t == "SPLINE":
        d["control_points"] = [xy(p) for p in e.control_points]
        d["knots"] = list(e.knots)
        d["degree"] = e.dxf.degree
    elif t == "POINT":
        d["location"] = xy(e.dxf.location)
    elif t == "HATCH":
        d["pattern_name"], d["solid"] = e.dxf.pattern_name, bool(e.dxf.solid_fill)
        d["paths"] = [[xy(v) for v in p.vertices] for p in e.paths if hasattr(p, "vertices")]
        if e.pattern:
            d["pattern_lines"] = len(e.pattern.lines)
    elif t == "MTEXT":
        d["insert"], d["char_height"] = xy(e.dxf.insert), e.dxf.char_height
        d["text"], d["plain"] = e.text, e.plain_text()
    return d


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        head = f.read(4000).decode("cp1252")
    declared = head.split("$ACADVER", 1)[1].split("\n")[2].strip() if "$ACADVER" in head else ""
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the file is not DXF ezdxf can read
        print(json.dumps({"read_error": str(exc)}))
        return 1
    auditor = doc.audit()
    out = {
        "declared_version": declared,
        "errors": [str(e.message) for e in auditor.errors],
        "fixes": [str(e.message) for e in auditor.fixes],
        "header": {k: (list(doc.header[k]) if isinstance(doc.header[k], tuple) else doc.header[k])
                   for k in ("$MEASUREMENT", "$INSUNITS", "$EXTMIN", "$EXTMAX") if k in doc.header},
        "layers": [layer.dxf.name for layer in doc.layers],
        "entities": [describe(e) for e in doc.modelspace()],
    }
    print(json.dumps(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
