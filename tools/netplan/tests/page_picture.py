#!/usr/bin/env python3
"""page_picture.py DESIGN_HTML PNG [--size WxH] [--on LAYER,...] [--worst]

A picture of design.html as a planner sees it, for the README: the page in headless Chromium with
the network cut off (as check_page.py opens it), the layers named by --on switched on, and with
--worst the popup of the worst weak spot open (the first row of failures.csv).
"""
import argparse
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_page import browser, page_data, point_on_link  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("png")
    ap.add_argument("--size", default="1000x600")
    ap.add_argument("--on", default="")
    ap.add_argument("--worst", action="store_true")
    a = ap.parse_args()
    w, h = (int(v) for v in a.size.split("x"))
    page = os.path.abspath(a.page)
    d = browser(tempfile.mkdtemp(prefix="chromium-"))
    try:
        d.set_window_size(w, h)
        d.get("file://" + page)
        for layer in filter(None, a.on.split(",")):
            d.execute_script("netplan.map.addLayer(netplan.layers[arguments[0]])", layer)
        if a.worst:
            data = page_data(page)[1]
            W, P, s = data["weak"], data["points"], data["scale"]
            if not W["stage"]:
                sys.exit("no weak spot to show")
            if W["stage"][0] == 0:
                lon, lat = P["x"][W["item"][0]] / s, P["y"][W["item"][0]] / s
            else:
                lon, lat = point_on_link(data, ["built", "tree", "loops"][W["stage"][0] - 1], W["item"][0])
            d.execute_script("netplan.map.fire('click', {latlng: L.latLng(arguments[1], arguments[0])})", lon, lat)
        time.sleep(0.5)
        d.save_screenshot(a.png)
        errors = [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]
        if errors:
            sys.exit("console: " + json.dumps(errors))
    finally:
        d.quit()


if __name__ == "__main__":
    main()
