#!/usr/bin/env python3
"""check_page.py NETPLAN EXAMPLE_DIR ARTEFACTS [--points N]

Opens design.html as a planner would, in headless Chromium driven by Selenium, from disk with the
network cut off, on the bundled example, on a generated design of N points (100,000 by default), on
one of N points whose three links per point are all built, and on a generated network without
coordinates, and on the example's points with candidates made from them. For each page: no console
error, every request a file: or data: URL, the layer control lists every layer (Routes off at
first), the page's feature counts equal the rows of the CSV files, the legend explains every mark
drawn, the summary gives the costs in their unit, the lengths of summary.json and the terminal's
looping line, a search moves the view to the point found with its popup in view and clear of every
panel (in a small window too, where the panels fold until it closes), hovering it names it,
switching a layer off removes its features.
Prints the load time of each page (not checked) and saves a screenshot of each in ARTEFACTS.
Then the bundled example with --tiles http://{s}.localhost:PORT/... and two subdomains, served by a
local tile server: the page's policy lists exactly those two origins, tiles come from both, and an
image from any other origin is blocked. Last, the example's page with every colour of its style table
changed draws in those colours alone.
"""
import argparse
import base64
import csv
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import ElementClickInterceptedException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
LAYERS = ["parts", "routes", "weak_spots", "built", "tree", "loops", "unrouted_demands", "points", "hubs"]  # the table's names
ROAD_LAYERS = ["trenches"]  # those of a design along the roads
OFF_AT_FIRST = ("routes", "weak_spots")


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def browser(profile, local_only=False):
    """Chromium with the network cut off, or with local_only with nothing reachable but this
    machine's names under localhost."""
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    if local_only:
        network = ("--host-resolver-rules=MAP *.localhost 127.0.0.1, MAP * ~NOTFOUND", "--no-proxy-server")
    else:
        # No name resolves, every connection goes to a closed port.
        network = ("--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9")
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-extensions",
                 "--window-size=1400,900", "--user-data-dir=" + profile,
                 "--allow-file-access-from-files") + network:
        o.add_argument(flag)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Network.enable", {})
    if not local_only:
        d.execute_cdp_cmd("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    return d


def foreign_requests(d):
    """Requests the page made for anything but a file: or data: URL, and any request at all to the
    network (the browser's own chrome:// pages, such as the start page, fetch chrome:// files)."""
    urls = []
    for entry in d.get_log("performance"):
        m = json.loads(entry["message"])["message"]
        if m.get("method") == "Network.requestWillBeSent":
            urls.append((m["params"].get("documentURL", ""), m["params"]["request"]["url"]))
    urls += [("file:", u) for u in d.execute_script("return performance.getEntriesByType('resource').map(e => e.name)")]
    network = ("http:", "https:", "ws:", "wss:", "ftp:")
    return [u for doc, u in urls
            if u.startswith(network) or (doc.startswith("file:") and not u.startswith(("file:", "data:")))]


def expected_counts(out, inp):
    points = rows(os.path.join(inp, "points.csv"))
    summary = json.load(open(os.path.join(out, "summary.json")))
    links_file = os.path.join(inp, "links.csv")  # none with the sites alone, candidates made along the roads
    links_in = rows(links_file) if os.path.exists(links_file) else []
    ids = {p["id"].strip() for p in points}
    built = [l for l in links_in if l["built"].strip() == "1" and l["id1"].strip() in ids and l["id2"].strip() in ids]
    pairs = {tuple(sorted(list(r.values())[:2])) for r in rows(os.path.join(out, "routes.csv"))}
    report = os.path.join(out, "demand_report.csv")
    unrouted = (sum(1 for r in rows(report) if r["routed"].strip() == "0") if os.path.exists(report)
                else summary["demands"]["not_routed"])
    hubs = sum(1 for p in points if p["sup"].strip() == "1")
    counts = {"points": len(points) - hubs, "hubs": hubs, "built": len(built),
              "tree": len(rows(os.path.join(out, "steiner_tree.csv" if os.path.exists(os.path.join(out, "steiner_tree.csv"))
                                            else "tree.csv"))), "loops": len(rows(os.path.join(out, "loops.csv"))),
              "routes": len(pairs), "unrouted_demands": unrouted,
              "weak_spots": len(rows(os.path.join(out, "failures.csv")))}
    if os.path.exists(os.path.join(out, "trenches.csv")):
        counts["trenches"] = len(rows(os.path.join(out, "trenches.csv")))
    return counts


def page_data(page):
    """The data block of design.html, and the text around it."""
    html = open(page, encoding="utf-8").read()
    head, rest = html.split('<script type="application/json" id="netplan-data">', 1)
    data, tail = rest.split("</script>", 1)
    return head, json.loads(data), tail


def number(text):
    """The value of a figure as the page prints it: "1,840 km", "850 m", "2,072.3"."""
    v, _, unit = text.replace(",", "").partition(" ")
    return float(v) / (1000 if unit == "m" else 1)


def check_summary(d, out, terminal, unit):
    """The summary panel: costs in their unit, lengths as in summary.json, the terminal's looping line."""
    failures = []
    summary = json.load(open(os.path.join(out, "summary.json")))
    panel = d.find_element(By.CSS_SELECTOR, ".np-summary")
    heads = [e.text for e in panel.find_elements(By.TAG_NAME, "h2")]
    if f"Cost ({unit})" not in heads:
        failures.append(f"the summary's cost heading is not 'Cost ({unit})': {heads}")
    rows = {r.find_elements(By.TAG_NAME, "td")[0].text: r.find_elements(By.TAG_NAME, "td")[1].text
            for r in panel.find_elements(By.CSS_SELECTOR, "table.np-length tr")}
    km = summary.get("lengths_km")
    if km:
        want = {"existing": km["built"], "new tree": km["tree"], "new loops": km["loops"],
                "to build": km["tree"] + km["loops"], "used by routes": km["routes"]}
        for label, v in want.items():
            # Printed to 1 decimal below 100 km, whole km above, in metres below 1 km.
            tol = 0.0005 if v < 1 else 0.05 if v < 100 else 0.5
            if label not in rows or abs(number(rows[label]) - v) > tol + 1e-9:
                failures.append(f"length {label}: the page says {rows.get(label)}, summary.json {v:.3f} km")
    elif rows:
        failures.append(f"lengths shown without coordinates: {rows}")
    line = next((l.split(None, 1)[1] for l in terminal.splitlines() if l.startswith("looping ")), None)
    shown = panel.find_elements(By.CSS_SELECTOR, ".np-looping")
    looping = shown[0].get_attribute("textContent") if shown else None
    # Along the roads the trench tree's line follows the looping's.
    if looping is None or line is None or not looping.startswith(line):
        failures.append(f"the summary's looping line {looping!r} is not the terminal's {line!r}")
    return failures


def check_legend(d, out, style):
    """Every kind of mark the map draws has its legend entry, named as the style table names it."""
    summary = json.load(open(os.path.join(out, "summary.json")))
    text = d.find_element(By.CSS_SELECTOR, ".np-legend").text
    one = {l["name"]: l["one"] for l in style["layers"]}
    kind = {(k["hub"], k["on_loop"]): k["label"] for k in style["points"]["kinds"]}
    label = {l["name"]: l["label"][0].upper() + l["label"][1:] for l in style["layers"]}
    want = [one["built"] + " (built = 1)", one["tree"], one["loops"], one["routes"] + ": a green edge (off at first)",
            one["unrouted_demands"], kind[True, True] + " (sup = 1)", kind[True, False] + " (red ring)",
            kind[False, True], kind[False, False]]
    # The design's tree: the improved one along the roads (tree.csv then keeps Kruskal's rows, unloaded).
    tree = "steiner_tree.csv" if os.path.exists(os.path.join(out, "steiner_tree.csv")) else "tree.csv"
    loads = [float(r["load"]) for f in (tree, "loops.csv") for r in rows(os.path.join(out, f))]
    if any(v > 0 for v in loads):
        want.append("line width by load")
    if rows(os.path.join(out, "failures.csv")):
        volume = any(float(r["volume_cut"]) > 0 for r in rows(os.path.join(out, "failures.csv")))
        want.append(label.get("weak_spots", "Weak spots") + " (off at first), by the " + ("volume" if volume else "points") + " one loss cuts")
    if "trenches" in label:
        want.append(label.get("trenches", "Trenches dug") + ", by the links along each")
    if summary["parts"]["count"] > 1:
        want.append(f"{one['parts']} ({summary['parts']['count']:,})")
    return [f"the legend lacks {w!r}: {text!r}" for w in want if w not in text]


def check_popup_clear(d, i, what):
    """The popup of point i is whole in the map and under no panel, and so is the point itself."""
    r = d.execute_script("""
      const m = document.getElementById('map').getBoundingClientRect();
      const box = e => { const b = e.getBoundingClientRect(); return [b.left - m.left, b.top - m.top, b.right - m.left, b.bottom - m.top]; };
      const popup = document.querySelector('.leaflet-popup');
      const p = netplan.map.latLngToContainerPoint(netplan.latlng(arguments[0]));
      return {popup: popup && box(popup), size: [m.width, m.height], point: [p.x, p.y],
              panels: Array.from(document.querySelectorAll('.leaflet-control')).map(e => [e.className, box(e)])};""", i)
    failures = []
    if not r["popup"]:
        return [f"{what}: no popup"]
    p, (w, h), (x, y) = r["popup"], r["size"], r["point"]
    if p[0] < 0 or p[1] < 0 or p[2] > w or p[3] > h:
        failures.append(f"{what}: the popup {p} is not whole in the map of {w}x{h}")
    if not (0 <= x <= w and 0 <= y <= h):
        failures.append(f"{what}: the point ({x:.0f}, {y:.0f}) is out of view")
    for cls, b in r["panels"]:
        if b[2] <= b[0] or b[3] <= b[1]:
            continue
        if min(p[2], b[2]) - max(p[0], b[0]) > 0 and min(p[3], b[3]) - max(p[1], b[1]) > 0:
            failures.append(f"{what}: the popup {[round(v) for v in p]} lies under the panel {cls.split()[0]} {[round(v) for v in b]}")
        if b[0] <= x <= b[2] and b[1] <= y <= b[3]:
            failures.append(f"{what}: the point lies under the panel {cls.split()[0]}")
    return failures


def search(d, text):
    box = d.find_element(By.CSS_SELECTOR, ".np-search input")
    box.clear()
    box.send_keys(text)
    box.send_keys(Keys.ENTER)
    found = d.execute_script(f"return netplan.find({json.dumps(text)})")
    return found[0] if found else None


def check_small_window(d, name, out, artefacts, search_for):
    """In a small window no panel lies over another, and the panels leave no room for a popup: those
    it would lie under fold while it is open, and open again when it closes."""
    page = os.path.join(out, "design.html")
    d.set_window_size(800, 600)
    d.get("file://" + page)
    folded = "return Array.from(document.querySelectorAll('.np-panel > details')).filter(e => !e.open).length"
    before = d.execute_script(folded)  # the legend opens folded where it would cover the layer switch
    panels = d.execute_script("""return Array.from(document.querySelectorAll('.leaflet-control')).map(e => {
      const b = e.getBoundingClientRect(); return [e.className.split(' ')[0], b.left, b.top, b.right, b.bottom]; });""")
    failures = [f"in a small window the panel {a[0]} lies over {b[0]}" for k, a in enumerate(panels) for b in panels[k + 1:]
                if min(a[3], b[3]) - max(a[1], b[1]) > 0 and min(a[4], b[4]) - max(a[2], b[2]) > 0]
    i = search(d, search_for["text"])
    failures += check_popup_clear(d, i, f"search {search_for['text']!r} in a small window")
    d.save_screenshot(os.path.join(artefacts, f"{name}-search-small-window.png"))
    during = d.execute_script(folded)
    try:
        d.find_element(By.CSS_SELECTOR, ".leaflet-popup-close-button").click()
    except ElementClickInterceptedException as e:
        failures.append(f"the popup's close button cannot be clicked: {e.msg.splitlines()[0]}")
        d.execute_script("netplan.map.closePopup()")
    after = d.execute_script(folded)
    if after != before:
        failures.append(f"{after} panels folded after the popup closed, {before} before it opened ({during} while open)")
    d.set_window_size(1400, 900)
    return failures


def check_page(d, name, out, inp, artefacts, search_for, terminal, unit):
    page = os.path.join(out, "design.html")
    size = os.path.getsize(page)
    t0 = time.monotonic()
    d.get("file://" + page)
    ready = d.execute_script("return window.netplan && window.netplan.readyMs")
    wall = time.monotonic() - t0
    failures = []
    if not ready:
        failures.append("the page's script did not finish")
        return failures + [f"console: {e['message']}" for e in d.get_log("browser")]
    style = page_data(page)[1]["style"]
    label = {l["name"]: l["label"][0].upper() + l["label"][1:] for l in style["layers"]}
    counts = d.execute_script("return netplan.counts()")
    features = sum(counts.values())
    print(f"{name}: {size:,} bytes, {features:,} features ({size / max(features, 1):.0f} bytes each), "
          f"ready {ready:.0f} ms after navigation, {wall:.2f} s until the driver got it back")

    for k, v in expected_counts(out, inp).items():
        if counts.get(k) != v:
            failures.append(f"layer {k}: the page holds {counts.get(k)}, the CSV files {v}")
    labels = [e.text for e in d.find_elements(By.CSS_SELECTOR, ".leaflet-control-layers-overlays label")]
    layers = LAYERS + (ROAD_LAYERS if os.path.exists(os.path.join(out, "trenches.csv")) else [])
    if sorted(label) != sorted(layers):
        failures.append(f"the style table's layers {sorted(label)} are not {sorted(layers)}")
    for layer in layers:
        if not any(l.startswith(label.get(layer, layer) + " (") for l in labels):
            failures.append(f"layer control lacks {layer}: {labels}")
    # The routes' green edges are off at first, so the stages show in their own styles.
    checked = {e.text.split(" (")[0]: e.find_element(By.TAG_NAME, "input").is_selected()
               for e in d.find_elements(By.CSS_SELECTOR, ".leaflet-control-layers-overlays label")}
    if checked != {label.get(layer, layer): layer not in OFF_AT_FIRST for layer in layers}:
        failures.append(f"layers on at first: {checked}, not all but {OFF_AT_FIRST}")
    failures += check_legend(d, out, style)
    failures += check_summary(d, out, terminal, unit)

    # Search: the view moves to the point found and zooms in; its popup is whole and under no panel.
    before = d.execute_script("const c = netplan.map.getCenter(); return [c.lat, c.lng, netplan.map.getZoom()]")
    found = search(d, search_for["text"])
    after = d.execute_script("const c = netplan.map.getCenter(); return [c.lat, c.lng, netplan.map.getZoom()]")
    if found is None:
        failures.append(f"search {search_for['text']!r} found nothing")
    else:
        failures += check_popup_clear(d, found, f"search {search_for['text']!r}")
    # A page whose points are some 60 px apart from the start moves to the point without zooming in.
    zoomed = after[2] > before[2] or not search_for.get("zooms", True)
    if not (zoomed and (after[0], after[1]) != (before[0], before[1])):
        failures.append(f"search {search_for['text']!r} did not move the view: {before} -> {after}")
    if search_for.get("popup") and search_for["popup"] not in d.find_element(By.CSS_SELECTOR, ".leaflet-popup-content").text:
        failures.append(f"the popup after the search does not name {search_for['popup']}")
    # Hover: the mouse over the point found names it in a tooltip.
    ActionChains(d).move_to_element(d.find_element(By.ID, "map")).perform()
    time.sleep(0.3)
    tips = [e.text for e in d.find_elements(By.CSS_SELECTOR, ".leaflet-tooltip")]
    if search_for.get("popup") and not any(search_for["popup"] in t for t in tips):
        failures.append(f"hovering the point found shows {tips}, not {search_for['popup']}")
    d.save_screenshot(os.path.join(artefacts, f"{name}-search.png"))

    # Back to the whole network; switching a layer off removes its features from the map.
    d.get("file://" + page)
    d.save_screenshot(os.path.join(artefacts, f"{name}.png"))
    drawn = d.execute_script("return netplan.drawn()")
    links = "tree" if counts["tree"] else "built"
    for layer in (links, "points"):
        if drawn[layer] == 0:
            failures.append(f"{layer} drew nothing: {drawn}")
        switch = [e for e in d.find_elements(By.CSS_SELECTOR, ".leaflet-control-layers-overlays label")
                  if e.text.startswith(label[layer] + " (")]
        canvases = d.execute_script("return document.querySelectorAll('canvas.np-layer').length")
        switch[0].find_element(By.TAG_NAME, "input").click()
        after = d.execute_script("return netplan.drawn()")
        left = d.execute_script("return document.querySelectorAll('canvas.np-layer').length")
        if after[layer] != 0 or left != canvases - 1:
            failures.append(f"{layer} switched off still shows: drawn {after[layer]}, canvases {canvases} -> {left}")
    d.save_screenshot(os.path.join(artefacts, f"{name}-links-and-points-off.png"))

    failures += check_weak_and_trenches(d, name, out, artefacts)

    if search_for.get("small_window"):
        failures += check_small_window(d, name, out, artefacts, search_for["small_window"])

    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    failures += [f"console: {e['message']}" for e in errors]
    failures += [f"request to {u}" for u in foreign_requests(d)]
    return failures


def click_popup(d, lon, lat):
    """The text of the popup that a click at (lon, lat) opens on the map, or None."""
    return d.execute_script("""
      netplan.map.closePopup();
      netplan.map.fire('click', {latlng: L.latLng(arguments[1], arguments[0])});
      const p = document.querySelector('.leaflet-popup-content');
      return p ? p.textContent : null;""", lon, lat)


def check_weak_and_trenches(d, name, out, artefacts):
    """The weak-spots layer (off at first) draws every row of failures.csv when switched on, and a
    click on the worst link or point names what its loss cuts; a click on a trench gives its class,
    length, cost and links, as trenches.csv has them."""
    failures = []
    page = page_data(os.path.join(out, "design.html"))[1]
    weak = rows(os.path.join(out, "failures.csv"))
    d.get("file://" + os.path.join(out, "design.html"))
    if weak:
        d.execute_script("netplan.map.addLayer(netplan.layers.weak_spots)")
        drawn = d.execute_script("return netplan.drawn()")["weak_spots"]
        if drawn == 0:
            failures.append(f"the weak spots switched on drew nothing of {len(weak)}")
        d.save_screenshot(os.path.join(artefacts, f"{name}-weak-spots.png"))
        P, W = page["points"], page["weak"]
        seen = set()  # the worst point lost and the worst link cut, each clicked at
        # A trench's row is an entry per link along it (the same "trench"), any other row one entry.
        first, e = [], 0
        for r in weak:
            first.append(e)
            e += 1
            while r["element"] == "trench" and e < len(W["trench"]) and W["trench"][e] == W["trench"][first[-1]]:
                e += 1
        for row, r in enumerate(weak):
            j = first[row]
            kind = "point" if r["element"] == "point" else "link"
            if kind == "point" and P["flags"][W["item"][j]] & 8:
                continue  # a junction of the tree: a point of the network the page draws no marker for
            if kind in seen:
                continue
            seen.add(kind)
            if kind == "point":
                i = W["item"][j]
                lon, lat, what = P["x"][i] / page["scale"], P["y"][i] / page["scale"], "lost"
                d.execute_script("netplan.showPoint(arguments[0])", i)
            else:
                stage = ["built", "tree", "loops"][W["stage"][j] - 1]
                lon, lat = point_on_link(page, stage, W["item"][j])
                what = "cut"
                # Its ends far apart on the screen, so that the click meets the link and no point.
                ends = page["links"][stage]["ends"][2 * W["item"][j]:2 * W["item"][j] + 2]
                d.execute_script("""netplan.map.fitBounds(L.latLngBounds(arguments[0].map(netplan.latlng)),
                                      {maxZoom: netplan.map.getMaxZoom(), animate: false})""", ends)
            text = click_popup(d, lon, lat)
            if r["element"] == "trench":
                what = text.split("weak spot, if ", 1)[-1].split(":", 1)[0] if text and "weak spot, if its trench (" in text else "its trench (...) is cut"
            want = f"weak spot, if {what}: " + (f"cuts off {int(r['points_cut']):,} point" if int(r["points_cut"]) else "leaves")
            if text is None or want not in text or (int(r["demands_cut"]) and f"leaves {int(r['demands_cut']):,} demand" not in text):
                failures.append(f"failures.csv row {row + 1} ({r['element']} {r['point'] or r['a'] + '-' + r['b']}): "
                                f"its popup {text!r} does not say {want!r} and the demands it cuts")
            if kind == "link":
                d.save_screenshot(os.path.join(artefacts, f"{name}-weak-link-popup.png"))
    trenches = os.path.join(out, "trenches.csv")
    if os.path.exists(trenches) and page["trenches"]:
        T, csv_rows = page["trenches"], rows(trenches)
        for k in (0, len(csv_rows) // 2, len(csv_rows) - 1):
            xy = T["xy"][4 * k:4 * k + 4]
            lon, lat = (xy[0] + xy[2]) / 2 / page["scale"], (xy[1] + xy[3]) / 2 / page["scale"]
            d.execute_script("netplan.map.setView(L.latLng(arguments[1], arguments[0]), 18, {animate: false})", lon, lat)
            text = click_popup(d, lon, lat) or ""
            r = csv_rows[k]
            links = int(r["links"])
            want = [f"trench ({r['class']})", f"{links:,} link" + ("" if links == 1 else "s") + " along it"]
            if any(w not in text for w in want):
                failures.append(f"trench {r['trench']}: its popup {text!r} lacks {want}")
        d.get("file://" + os.path.join(out, "design.html"))
    return failures


def point_on_link(page, stage, k):
    """(lon, lat) of a place on link k of a stage: the middle of the middle segment of its line."""
    l, P, s = page["links"][stage], page["points"], page["scale"]
    lines = l["lines"]
    if k in lines["item"]:
        part = lines["parts"][lines["item"].index(k)][0]
        v = (len(part) // 2 - 2) // 2 * 2 if len(part) > 4 else 0
        return (part[v] + part[v + 2]) / 2 / s, (part[v + 1] + part[v + 3]) / 2 / s
    a, b = l["ends"][2 * k], l["ends"][2 * k + 1]
    return (P["x"][a] + P["x"][b]) / 2 / s, (P["y"][a] + P["y"][b]) / 2 / s


# Records every colour the page's script gives a canvas, before the script runs.
COLOUR_RECORDER = """<script>
window.npColours = new Set();
for (const prop of ['fillStyle', 'strokeStyle']) {
  const d = Object.getOwnPropertyDescriptor(CanvasRenderingContext2D.prototype, prop);
  Object.defineProperty(CanvasRenderingContext2D.prototype, prop, {configurable: true,
    get() { return d.get.call(this); }, set(v) { window.npColours.add(String(v)); d.set.call(this, v); }});
}
</script>
"""


def rgb(text):
    """(r, g, b) of a CSS colour as #rgb, #rrggbb, rgb() or rgba(), else None."""
    t = text.strip().lower()
    if t.startswith("#") and len(t) in (4, 7):
        w = 1 if len(t) == 4 else 2
        return tuple(int(t[1 + k * w:1 + (k + 1) * w], 16) * (17 if w == 1 else 1) for k in range(3))
    if t.startswith("rgb"):
        return tuple(int(float(v)) for v in t[t.index("(") + 1:t.index(")")].split(",")[:3])
    return None


def check_follows_table(out, work, artefacts):
    """design.html with every colour of its style table changed draws in those colours alone: on its
    canvases, in its panels, legend and layer switch, and as the map's background; each link layer,
    the routes' casing and the hubs in their own."""
    head, data, tail = page_data(os.path.join(out, "design.html"))
    new, k = {}, 0

    def swap(v):
        nonlocal k
        if isinstance(v, dict):
            return {key: swap(x) for key, x in v.items()}
        if isinstance(v, list):
            return [swap(x) for x in v]
        if isinstance(v, str) and rgb(v) is not None:
            k += 1
            alpha = v[v.rindex(",") + 1:-1] if v.startswith("rgba") else None
            c = (1, 2, 10 + k)
            new[c] = v
            return f"rgba(1,2,{10 + k},{alpha})" if alpha else "#%02x%02x%02x" % c
        return v
    data["style"] = swap(data["style"])
    page = os.path.join(work, "restyled.html")
    text = json.dumps(data, ensure_ascii=False).replace("<", "\\u003c")
    with open(page, "w", encoding="utf-8") as f:
        f.write(head.replace("</head>", COLOUR_RECORDER + "</head>") + '<script type="application/json" id="netplan-data">' +
                text + "</script>" + tail)
    d = browser(tempfile.mkdtemp(prefix="chromium-", dir=work))
    failures = []
    try:
        d.get("file://" + page)
        d.execute_script("netplan.map.addLayer(netplan.layers.routes)")
        d.save_screenshot(os.path.join(artefacts, "restyled.png"))
        used = d.execute_script("""
          const out = Array.from(window.npColours);
          const html = Array.from(document.querySelectorAll('.np-panel, .leaflet-control-layers-overlays')).map(e => e.innerHTML).join(' ');
          for (const m of html.matchAll(/#[0-9a-fA-F]{3,6}\\b|rgba?\\([^)]*\\)/g)) out.push(m[0]);
          out.push(getComputedStyle(document.getElementById('map')).backgroundColor);
          out.push(getComputedStyle(document.querySelector('.np-panel')).backgroundColor);
          return out;""")
        seen = {rgb(u) for u in used} - {None}
        for c in sorted(seen - set(new)):
            failures.append(f"the page draws {c}, a colour not in its style table")
        lines, style = data["style"]["lines"], data["style"]
        for what, colour in [("built", lines["built"]["colour"]), ("tree", lines["tree"]["colour"]),
                             ("loops", lines["loops"]["colour"]), ("routes' casing", style["casing"]["colour"]),
                             ("hubs", style["points"]["hub"]), ("paper", style["palette"]["paper"])]:
            if rgb(colour) not in seen:
                failures.append(f"the page does not draw {what} in the table's colour {colour}")
        errors = [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]
        failures += [f"console: {e}" for e in errors]
    finally:
        d.quit()
    print(f"restyled page: {len(seen)} colours drawn, all from its style table" if not failures else "restyled page: faults")
    return [f"restyled: {f}" for f in failures]


# A 1 x 1 PNG: every tile the local server gives.
TILE = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")


def tile_server():
    """A server on 127.0.0.1 that answers every GET with TILE and records (Host, path)."""
    seen = []

    class Tiles(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            seen.append((self.headers.get("Host", ""), self.path))
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Content-Length", str(len(TILE)))
            self.end_headers()
            self.wfile.write(TILE)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Tiles)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, seen


def check_tiles(netplan, inp, work, artefacts):
    """The page with --tiles and {s}: its policy lists exactly the parsed origins, and tiles load
    from each subdomain while an image from any other origin is blocked."""
    server, seen = tile_server()
    port = server.server_address[1]
    origins = [f"http://a.localhost:{port}", f"http://b.localhost:{port}"]
    out = os.path.join(work, "out-tiles")
    design(netplan, inp, out, "--tiles", f"http://{{s}}.localhost:{port}/{{z}}/{{x}}/{{y}}.png",
           "--tiles-subdomains", "a,b")
    failures = []
    page = open(os.path.join(out, "design.html"), encoding="utf-8").read()
    policy = page.split('http-equiv="Content-Security-Policy" content="', 1)[1].split('"', 1)[0]
    img_src = [d.split()[1:] for d in policy.split(";") if d.split()[:1] == ["img-src"]]
    if img_src != [["data:"] + origins]:
        failures.append(f"the policy's img-src is {img_src}, not data: and {origins}")
    d = browser(tempfile.mkdtemp(prefix="chromium-", dir=work), local_only=True)
    try:
        d.get("file://" + os.path.join(out, "design.html"))
        loaded = 0
        for _ in range(100):
            loaded = d.execute_script("return document.querySelectorAll('img.leaflet-tile-loaded').length")
            if loaded >= 4 and {h for h, _ in seen} >= {o.split("//")[1] for o in origins}:
                break
            time.sleep(0.1)
        d.save_screenshot(os.path.join(artefacts, "tiles.png"))
        hosts = {h for h, _ in seen}
        if loaded < 4:
            failures.append(f"{loaded} tiles loaded")
        for o in origins:
            if o.split("//")[1] not in hosts:
                failures.append(f"no tile asked from {o}: {sorted(hosts)}")
        # Images from an origin the policy does not list are blocked before any request.
        d.execute_script(f"for (const h of ['c.localhost:{port}', 'localhost:{port}', '127.0.0.1:{port}'])"
                         "  { const i = new Image(); i.src = 'http://' + h + '/blocked.png'; document.body.appendChild(i); }")
        time.sleep(1)
        blocked = [p for _, p in seen if p == "/blocked.png"]
        if blocked:
            failures.append(f"{len(blocked)} images loaded from origins the policy does not list")
        errors = [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]
        unexpected = [e for e in errors if "blocked.png" not in e]
        failures += [f"console: {e}" for e in unexpected]
        print(f"tiles: {loaded} tiles loaded from {sorted(hosts)}")
    finally:
        d.quit()
        server.shutdown()
    return [f"tiles: {f}" for f in failures]


def design(netplan, inp, out, *opts):
    """Runs the design; returns what it printed on the terminal."""
    r = subprocess.run([netplan, "design", inp, "--out", out, *opts], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"netplan design {inp} failed:\n{r.stderr}")
    return r.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("netplan")
    ap.add_argument("example")
    ap.add_argument("artefacts")
    ap.add_argument("--points", type=int, default=100000)
    ap.add_argument("--only", help="the pages of these cases alone (comma-separated names), to look at them")
    a = ap.parse_args()
    os.makedirs(a.artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="netplan-page-")
    gen = os.path.join(HERE, "make_network.py")
    big, flat = os.path.join(work, "big"), os.path.join(work, "flat")
    subprocess.run([sys.executable, gen, big, str(a.points), "--demands", "200"], check=True)
    subprocess.run([sys.executable, gen, flat, "3000", "--no-coordinates"], check=True)
    dense = os.path.join(work, "dense")  # every candidate built: some 3 links per point on the page
    subprocess.run([sys.executable, gen, dense, str(a.points), "--demands", "200", "--all-built"], check=True)

    # The example's points and demands with its built links alone: candidates made from the points.
    alone = os.path.join(work, "regional-points")
    os.makedirs(alone)
    for f in ("points.csv", "demands.csv"):
        shutil.copy(os.path.join(a.example, f), alone)
    with open(os.path.join(a.example, "links.csv"), newline="") as f, open(os.path.join(alone, "links.csv"), "w") as g:
        g.writelines(l for k, l in enumerate(f) if k == 0 or l.rstrip().endswith(",1"))

    city = os.path.join(work, "city")  # a street grid with sites and demands with volumes
    subprocess.run([sys.executable, os.path.join(HERE, "make_city.py"), city], check=True)

    links_csv = "units of links.csv"
    cases = [
        ("regional", a.example, ["--stop-points", "80"], links_csv,
         {"text": "bad hers", "popup": "Bad Hersfeld", "small_window": {"text": "frankfurt"}}),
        ("regional-candidates", alone, ["--candidates", "--stop-points", "80"], "km",
         {"text": "kassel", "popup": "Kassel"}),
        (f"generated-{a.points}", big, ["--stop-points", "20"], links_csv, {"text": "lodz 3", "popup": "Łódź 3"}),
        (f"generated-{a.points}-all-built", dense, [], links_csv, {"text": "zur", "popup": "Zürich"}),
        ("no-coordinates", flat, ["--stop-points", "80"], links_csv, {"text": "100123", "popup": "100123"}),
        ("streets", os.path.join(city, "sites"), ["--candidates", "--roads", os.path.join(city, "streets.geojson")],
         "trench cost", {"text": "7", "popup": "Cabinet 7", "zooms": False}),
    ]
    failures = []
    if a.only:
        cases = [c for c in cases if c[0] in a.only.split(",")]
    for name, inp, opts, unit, search_for in cases:
        out = os.path.join(work, "out-" + name)
        terminal = design(a.netplan, inp, out, *opts)
        profile = tempfile.mkdtemp(prefix="chromium-", dir=work)
        d = browser(profile)
        try:
            failures += [f"{name}: {f}" for f in check_page(d, name, out, inp, a.artefacts, search_for, terminal, unit)]
        finally:
            d.quit()
    if not a.only:
        failures += check_follows_table(os.path.join(work, "out-regional"), work, a.artefacts)
        failures += check_tiles(a.netplan, a.example, work, a.artefacts)
    print(f"screenshots in {a.artefacts}")
    for f in failures:
        print("FAIL", f)
    subprocess.run(["rm", "-rf", work])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
