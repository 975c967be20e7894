// page.js -- design.html's own script: the design's layers drawn on canvases over a Leaflet map,
// hover and click details, search, the summary panel with the loop coverage chart, and the legend.
// The data comes from the page's JSON block (see maps/html/page_data.h for its shape): points as
// columns, links as flat arrays of point positions [a0, b0, a1, b1, ...].
(function () {
  'use strict';
  const D = JSON.parse(document.getElementById('netplan-data').textContent);
  const P = D.points, n = P.id.length;
  const HUB = 1, ON_LOOP = 2, LARGE = 4, JUNCTION = 8;  // a junction: where the tree's streets meet, no site

  // ---- the style table (see maps/style.h): every colour, width, dash, size and layer name ----------
  const T = D.style, PAL = T.palette, PT = T.points, TX = T.text, LINE = T.lines;
  const LAYER = Object.fromEntries(T.layers.map(l => [l.name, l]));
  const at = (s, k) => Math.max(s[2], s[0] + s[1] * k);  // a length [base, per k, floor] at crowding k
  // A line's width and dashes at crowding k: dashes shrink with the width.
  const widthOf = (l, k) => at(l.width, k), dashOf = (l, k) => l.dash.map(d => d * (l.width[1] ? k : 1));
  const rootStyle = document.documentElement.style;
  for (const [k, v] of Object.entries(PAL)) rootStyle.setProperty('--np-' + k, v);
  rootStyle.setProperty('--np-font', TX.font);
  const upper = s => s.charAt(0).toUpperCase() + s.slice(1);

  // ---- numbers and text -------------------------------------------------------------------
  const formats = {};
  const fixed = (v, d) => (formats[d] = formats[d] ||
    new Intl.NumberFormat('en-US', {minimumFractionDigits: d, maximumFractionDigits: d})).format(v);
  const count = v => fixed(v, 0);
  const cost = v => { const a = Math.abs(v); return fixed(v, a < 100 ? 2 : a < 1e4 ? 1 : 0); };
  const amount = v => Number.isInteger(v) ? count(v) : cost(v);  // a volume or load: 12, 2.50
  const pct = s => fixed(100 * s, 1) + ' %';
  const points = k => count(k) + (k === 1 ? ' point' : ' points');
  const length = k => k < 1 ? fixed(k * 1000, 0) + ' m' : fixed(k, k < 100 ? 1 : 0) + ' km';
  const esc = s => String(s).replace(/[&<>"']/g, c => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'}[c]));
  const title = i => esc(P.name[i] ? P.name[i] + ' (' + P.id[i] + ')' : String(P.id[i]));

  // ---- map and positions ------------------------------------------------------------------
  const crs = D.geographic ? L.CRS.EPSG3857 : L.CRS.Simple;
  const map = L.map('map', {crs: crs, zoomAnimation: false, fadeAnimation: false, markerZoomAnimation: false,
    zoomSnap: 0.25, zoomDelta: 0.5, minZoom: D.geographic ? 1 : -20, maxZoom: D.geographic ? 19 : 14});
  const latlng = i => L.latLng(P.y[i] / D.scale, P.x[i] / D.scale);
  // Positions projected once at zoom 0; at zoom z a pixel position is that times 2^z.
  const px = new Float64Array(n), py = new Float64Array(n);
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let i = 0; i < n; i++) {
    const p = crs.latLngToPoint(latlng(i), 0);
    px[i] = p.x; py[i] = p.y;
    x0 = Math.min(x0, p.x); x1 = Math.max(x1, p.x); y0 = Math.min(y0, p.y); y1 = Math.max(y1, p.y);
  }
  const spacing0 = n > 1 ? Math.max(Math.sqrt(Math.max((x1 - x0) * (y1 - y0), 1e-12) / n), 1e-9) : 1;
  let tmax = 1;
  for (let i = 0; i < n; i++) tmax = Math.max(tmax, P.taille[i]);
  // Marker sizes and stroke widths shrink where points are crowded on the screen.
  const crowding = s => Math.min(1, Math.max(T.crowding.min_k, spacing0 * s / T.crowding.spacing_px));
  const radius = (i, k) => at(PT.radius_min, k) + (at(PT.radius_max, k) - at(PT.radius_min, k)) * Math.sqrt(Math.max(P.taille[i], 0) / tmax);
  const hubHalf = (i, k) => Math.max(radius(i, k), at(PT.hub_half, k));

  // ---- layers: one canvas each, redrawn when the view settles -------------------------------
  const Batch = L.Layer.extend({
    initialize: function (name, pane, size, draw) {
      this.name = name; this.paneName = pane; this.size = size; this.drawFn = draw; this.drawn = 0;
    },
    onAdd: function (m) {
      this.canvas = L.DomUtil.create('canvas', 'np-layer', m.getPane(this.paneName));
      m.on('moveend resize', this.redraw, this);
      this.redraw();
    },
    onRemove: function (m) {
      m.off('moveend resize', this.redraw, this);
      L.DomUtil.remove(this.canvas);
      this.drawn = 0;
    },
    redraw: function () {
      const size = map.getSize(), pad = 0.3, dpr = window.devicePixelRatio || 1;
      const w = Math.round(size.x * (1 + 2 * pad)), h = Math.round(size.y * (1 + 2 * pad));
      const tl = map.containerPointToLayerPoint([-size.x * pad, -size.y * pad]).round();
      L.DomUtil.setPosition(this.canvas, tl);
      this.canvas.width = w * dpr; this.canvas.height = h * dpr;
      this.canvas.style.width = w + 'px'; this.canvas.style.height = h + 'px';
      const ctx = this.canvas.getContext('2d');
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      const s = crs.scale(map.getZoom()) / crs.scale(0), o = map.getPixelOrigin();
      this.drawn = this.drawFn(ctx, {s: s, ox: o.x + tl.x, oy: o.y + tl.y, w: w, h: h, k: crowding(s)});
    }
  });

  // The lines of a list that are not straight from end to end (see page_data.h): item -> its parts,
  // each a Float64Array of zoom-0 pixel positions x0, y0, x1, y1, ..., with its bounding box.
  function bendsOf(lines) {
    const out = new Map();
    if (!lines) return out;
    lines.item.forEach((k, j) => out.set(k, {km: lines.km[j], parts: lines.parts[j].map(xy => {
      const part = new Float64Array(xy.length);
      let bx0 = Infinity, by0 = Infinity, bx1 = -Infinity, by1 = -Infinity;
      for (let v = 0; v < xy.length; v += 2) {
        const q = crs.latLngToPoint(L.latLng(xy[v + 1] / D.scale, xy[v] / D.scale), 0);
        part[v] = q.x; part[v + 1] = q.y;
        bx0 = Math.min(bx0, q.x); bx1 = Math.max(bx1, q.x); by0 = Math.min(by0, q.y); by1 = Math.max(by1, q.y);
      }
      part.box = [bx0, by0, bx1, by1];
      return part;
    })}));
    return out;
  }
  // A bent line's parts into the current path, those in view; how many were.
  function traceBent(ctx, v, bent) {
    let drawn = 0;
    for (const part of bent.parts) {
      const b = part.box;
      if (b[2] * v.s - v.ox < 0 || b[3] * v.s - v.oy < 0 || b[0] * v.s - v.ox > v.w || b[1] * v.s - v.oy > v.h) continue;
      ctx.moveTo(part[0] * v.s - v.ox, part[1] * v.s - v.oy);
      for (let q = 2; q < part.length; q += 2) ctx.lineTo(part[q] * v.s - v.ox, part[q + 1] * v.s - v.oy);
      drawn = 1;
    }
    return drawn;
  }

  // Link e / 2 of `ends` into the current path, if in view; whether it was.
  function traceLink(ctx, v, ends, e, bends) {
    const bent = bends && bends.size ? bends.get(e / 2) : undefined;
    if (bent) return traceBent(ctx, v, bent);
    const a = ends[e], b = ends[e + 1];
    const ax = px[a] * v.s - v.ox, ay = py[a] * v.s - v.oy, bx = px[b] * v.s - v.ox, by = py[b] * v.s - v.oy;
    if ((ax < 0 && bx < 0) || (ay < 0 && by < 0) || (ax > v.w && bx > v.w) || (ay > v.h && by > v.h)) return 0;
    if (a !== b && Math.abs(bx - ax) < 0.7 && Math.abs(by - ay) < 0.7) return 0;
    ctx.moveTo(ax, ay); ctx.lineTo(bx, by);
    if (a === b) ctx.arc(ax, ay, 5, 0, 2 * Math.PI);
    return 1;
  }
  // Links as one path per width and colour; a link shorter than a pixel is left to the points drawn
  // over it. width(k, item) and dash(k): the line's at crowding k (items of equal width to a
  // quarter pixel are stroked together); colour: one for all, or colour(item), which is undefined
  // for an item not drawn.
  function linkDrawer(ends, colour, width, dash, bends) {
    return function (ctx, v) {
      const groups = new Map();  // colour -> width -> items
      for (let e = 0; e < ends.length; e += 2) {
        const c = typeof colour === 'function' ? colour(e / 2) : colour;
        if (c === undefined) continue;
        const w = Math.round(4 * width(v.k, e / 2)) / 4;
        let widths = groups.get(c), items;
        if (!widths) groups.set(c, widths = new Map());
        if (!(items = widths.get(w))) widths.set(w, items = []);
        items.push(e);
      }
      ctx.lineCap = 'round'; ctx.setLineDash(dash(v.k));
      let drawn = 0;
      for (const [c, widths] of groups) for (const [w, items] of widths) {
        ctx.strokeStyle = c; ctx.lineWidth = w;
        ctx.beginPath();
        for (const e of items) drawn += traceLink(ctx, v, ends, e, bends);
        ctx.stroke();
      }
      return drawn;
    };
  }

  // Points by taille, the largest first; below PT.dot_radius a point is a dot, one per pixel.
  function pointDrawer(hubs) {
    const order = [];
    for (let i = 0; i < n; i++) if (((P.flags[i] & HUB) !== 0) === hubs && !(P.flags[i] & JUNCTION)) order.push(i);
    order.sort((a, b) => P.taille[b] - P.taille[a]);
    return function (ctx, v) {
      const taken = new Uint8Array(v.w * v.h);
      let drawn = 0;
      for (const i of order) {
        const x = px[i] * v.s - v.ox, y = py[i] * v.s - v.oy;
        if (x < -12 || y < -12 || x > v.w + 12 || y > v.h + 12) continue;
        const on = (P.flags[i] & ON_LOOP) !== 0;
        let r = radius(i, v.k);
        if (hubs) {
          r = hubHalf(i, v.k);
          ctx.fillStyle = PT.hub; ctx.strokeStyle = on ? PT.on_loop_ring : PT.off_loop_ring; ctx.lineWidth = at(PT.hub_ring, v.k);
          ctx.fillRect(x - r, y - r, 2 * r, 2 * r); ctx.strokeRect(x - r, y - r, 2 * r, 2 * r);
        } else if (r < PT.dot_radius) {
          const cell = (y | 0) * v.w + (x | 0);
          if (x >= 0 && y >= 0 && x < v.w && y < v.h) { if (taken[cell]) continue; taken[cell] = 1; }
          // Crowded: one pixel per point, off-loop points lighter, so the links show between.
          ctx.fillStyle = on ? PT.dot_on_loop : PT.dot_off_loop;
          ctx.fillRect(x - 0.5, y - 0.5, 1, 1);
        } else {
          ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI);
          ctx.fillStyle = on ? PT.on_loop : PT.off_loop; ctx.fill();
          ctx.strokeStyle = on ? PT.on_loop_ring : PT.off_loop_ring; ctx.lineWidth = at(PT.ring, v.k); ctx.stroke();
        }
        drawn++;
      }
      if (hubs) nameHubs(ctx, v, order);
      return drawn;
    };
  }

  // Hub names beside their squares, the largest hubs first, each only where it meets no name
  // already drawn (a grid of 64 px cells keeps the test short), and no more than one name to
  // every 400 x 200 px of the view (the biggest hubs first), so that names never crowd it.
  function nameHubs(ctx, v, order) {
    const cells = new Map(), boxes = [], cell = 64, limit = Math.max(8, Math.round(v.w * v.h / 80000));
    ctx.font = 'bold ' + (TX.label_px + TX.hub_label_extra_px) + 'px ' + TX.font; ctx.lineWidth = TX.halo_px; ctx.lineJoin = 'round';
    ctx.strokeStyle = TX.halo; ctx.fillStyle = TX.hub_label; ctx.setLineDash([]);
    let named = 0;
    for (const i of order) {
      const x = px[i] * v.s - v.ox, y = py[i] * v.s - v.oy;
      if (x < 0 || y < 0 || x > v.w || y > v.h) continue;
      const chars = Array.from(P.name[i]);  // code points, so no character is split
      const text = !chars.length ? String(P.id[i]) : chars.length > 40 ? chars.slice(0, 39).join('') + '\u2026' : P.name[i];
      const r = hubHalf(i, v.k), w = ctx.measureText(text).width;
      const b = [x + r + 3, y - 7, x + r + 5 + w, y + 6];
      const keys = [];
      for (let cx = Math.floor(b[0] / cell); cx <= Math.floor(b[2] / cell); cx++)
        for (let cy = Math.floor(b[1] / cell); cy <= Math.floor(b[3] / cell); cy++) keys.push(cx * 65536 + cy);
      const hit = keys.some(k => (cells.get(k) || []).some(o => b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]));
      if (hit) continue;
      keys.forEach(k => (cells.get(k) || cells.set(k, []).get(k)).push(b));
      boxes.push(b);
      ctx.strokeText(text, b[0], y + 4); ctx.fillText(text, b[0], y + 4);
      if (++named >= limit) break;
    }
  }

  // The bounding box of every part of a disconnected network, numbered by size.
  const partBox = [];
  for (let i = 0; i < n; i++) {
    const b = partBox[P.part[i]] || (partBox[P.part[i]] = {x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity, first: i});
    b.x0 = Math.min(b.x0, px[i]); b.x1 = Math.max(b.x1, px[i]); b.y0 = Math.min(b.y0, py[i]); b.y1 = Math.max(b.y1, py[i]);
  }
  function partDrawer(ctx, v) {
    if (D.parts.count < 2) return 0;
    ctx.strokeStyle = LINE.parts.colour; ctx.lineWidth = widthOf(LINE.parts, v.k); ctx.setLineDash(dashOf(LINE.parts, v.k));
    ctx.fillStyle = LINE.parts.colour; ctx.font = TX.label_px + 'px ' + TX.font;
    let drawn = 0;
    partBox.forEach((b, k) => {
      const x = b.x0 * v.s - v.ox - 8, y = b.y0 * v.s - v.oy - 8;
      const w = (b.x1 - b.x0) * v.s + 16, h = (b.y1 - b.y0) * v.s + 16;
      if (x > v.w || y > v.h || x + w < 0 || y + h < 0) return;
      ctx.strokeRect(x, y, w, h);
      if (w > 60 || k < 10) ctx.fillText('part ' + (k + 1) + ': ' + points(D.parts.size[k]), x + 2, y - 3);
      drawn++;
    });
    return drawn;
  }

  // Routes as a thin green casing, a little wider than the stroke of the link under it, so that
  // the stage's colour and dashes stay visible down the middle (as on design.svg); a routed link
  // drawn by two stages is cased as the first of built, tree, loop.
  const L_ = D.links;
  function casingDrawer(routeBends) {
    const stageOf = new Map(), ends = {built: [], tree: [], loops: []}, bent = {built: new Map(), tree: new Map(), loops: new Map()};
    const link = {built: [], tree: [], loops: []};  // of each cased route: its link's place in the stage's list
    for (const stage of ['loops', 'tree', 'built'])
      for (let e = 0; e < L_[stage].ends.length; e += 2) stageOf.set(key(L_[stage].ends[e], L_[stage].ends[e + 1]), [stage, e / 2]);
    for (let e = 0; e < D.routes.length; e += 2) {
      const [stage, item] = stageOf.get(key(D.routes[e], D.routes[e + 1])) || ['tree', -1];
      // A route's bent line goes with it to its stage's list, at its place there.
      if (routeBends.has(e / 2)) bent[stage].set(ends[stage].length / 2, routeBends.get(e / 2));
      ends[stage].push(D.routes[e], D.routes[e + 1]);
      link[stage].push(item);
    }
    const drawers = Object.keys(ends).map(stage => linkDrawer(ends[stage], T.casing.colour,
      (k, r) => loadWidth(stage, link[stage][r], k) + at(T.casing.extra, k), () => [], bent[stage]));
    return (ctx, v) => drawers.reduce((drawn, draw) => drawn + draw(ctx, v), 0);
  }

  // A link's width by its load: its stage's, plus T.load_extra at the busiest link; with no load, its
  // stage's (so do unknown items, -1).
  let maxLoad = 0;
  for (const stage of ['built', 'tree', 'loops']) for (const v of L_[stage].load) maxLoad = Math.max(maxLoad, v);
  const loadWidth = (stage, item, k) => {
    const load = item >= 0 && L_[stage] ? L_[stage].load[item] : 0;
    return widthOf(LINE[stage], k) + (load > 0 && maxLoad > 0 ? at(T.load_extra, k) * load / maxLoad : 0);
  };

  // Trenches dug along the roads: zoom-0 pixel ends [x0, y0, x1, y1] of each, coloured by how many
  // links run along it.
  const TR = D.trenches, trenchCount = TR ? TR.links.length : 0;
  const tx = new Float64Array(2 * trenchCount), ty = new Float64Array(2 * trenchCount);
  const trenchLinks = [];  // of each trench: where its links' ends start in TR.link_ends
  for (let t = 0, at0 = 0; t < trenchCount; t++) {
    for (let v = 0; v < 2; v++) {
      const q = crs.latLngToPoint(L.latLng(TR.xy[4 * t + 2 * v + 1] / D.scale, TR.xy[4 * t + 2 * v] / D.scale), 0);
      tx[2 * t + v] = q.x; ty[2 * t + v] = q.y;
    }
    trenchLinks.push(at0); at0 += 2 * TR.links[t];
  }
  const sharedOf = t => Math.min(TR.links[t], T.trench_shared.length) - 1;
  function trenchDrawer(ctx, v) {
    ctx.lineCap = 'round'; ctx.setLineDash(dashOf(LINE.trenches, v.k)); ctx.lineWidth = widthOf(LINE.trenches, v.k);
    let drawn = 0;
    T.trench_shared.forEach((colour, c) => {
      ctx.strokeStyle = colour;
      ctx.beginPath();
      for (let t = 0; t < trenchCount; t++) {
        if (sharedOf(t) !== c) continue;
        const ax = tx[2 * t] * v.s - v.ox, ay = ty[2 * t] * v.s - v.oy, bx = tx[2 * t + 1] * v.s - v.ox, by = ty[2 * t + 1] * v.s - v.oy;
        if ((ax < 0 && bx < 0) || (ay < 0 && by < 0) || (ax > v.w && bx > v.w) || (ay > v.h && by > v.h)) continue;
        ctx.moveTo(ax, ay); ctx.lineTo(bx, by);
        drawn++;
      }
      ctx.stroke();
    });
    return drawn;
  }

  // Weak spots: the links and points whose single loss cuts anything, coloured by the volume they
  // cut (by the points they cut off when no loss cuts any volume), in equal steps up to the worst.
  const W = D.weak, WEAK = T.weak.colours, weakCount = W.count;
  let weakMax = 0;
  for (const v of W.volume) weakMax = Math.max(weakMax, v);
  const weakBy = weakMax > 0 ? 'volume' : 'points';
  if (weakBy === 'points') for (const v of W.points) weakMax = Math.max(weakMax, v);
  const weakClass = j => weakMax > 0 ? Math.min(WEAK.length - 1, Math.floor(WEAK.length * W[weakBy][j] / weakMax)) : 0;
  const weakOf = {built: new Map(), tree: new Map(), loops: new Map(), point: new Map()};  // item -> row of W
  const weakStage = ['point', 'built', 'tree', 'loops'];
  for (let j = weakCount - 1; j >= 0; j--) weakOf[weakStage[W.stage[j]]].set(W.item[j], j);
  function weakDrawer() {
    const links = ['built', 'tree', 'loops'].map(stage => linkDrawer(L_[stage].ends,
      item => { const j = weakOf[stage].get(item); return j === undefined ? undefined : WEAK[weakClass(j)]; },
      (k, item) => loadWidth(stage, item, k) + at(T.weak.extra, k), () => [], bends[stage]));
    // Points, the least impact first, so that the worst lie on top.
    const order = Array.from(weakOf.point.entries()).sort((a, b) => weakClass(a[1]) - weakClass(b[1]) || b[1] - a[1]);
    return function (ctx, v) {
      let drawn = links.reduce((d, draw) => d + draw(ctx, v), 0);
      for (const [i, j] of order) {
        const x = px[i] * v.s - v.ox, y = py[i] * v.s - v.oy;
        if (x < -20 || y < -20 || x > v.w + 20 || y > v.h + 20) continue;
        const r = ((P.flags[i] & HUB) ? hubHalf(i, v.k) * Math.SQRT2 : radius(i, v.k)) + at(T.weak.extra, v.k);
        ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI); ctx.fillStyle = WEAK[weakClass(j)]; ctx.fill();
        drawn++;
      }
      return drawn;
    };
  }

  const pane = (name, z) => { map.createPane(name).style.zIndex = z; return name; };
  const bends = {built: bendsOf(L_.built.lines), tree: bendsOf(L_.tree.lines), loops: bendsOf(L_.loops.lines)};
  const stageDrawer = (stage, ends, bent) => linkDrawer(ends, LINE[stage].colour, (k, item) => loadWidth(stage, item, k),
    k => dashOf(LINE[stage], k), bent);
  // Keyed by the layers' names, in the table's order (bottom first).
  const how = {
    trenches: [trenchCount, trenchDrawer],
    weak_spots: [weakCount, weakDrawer()],
    parts: [D.parts.count > 1 ? D.parts.count : 0, partDrawer],
    routes: [D.routes.length / 2, casingDrawer(bendsOf(D.route_lines))],
    built: [L_.built.ends.length / 2, stageDrawer('built', L_.built.ends, bends.built)],
    tree: [L_.tree.ends.length / 2, stageDrawer('tree', L_.tree.ends, bends.tree)],
    loops: [L_.loops.ends.length / 2, stageDrawer('loops', L_.loops.ends, bends.loops)],
    unrouted_demands: [D.unrouted.length, linkDrawer(D.unrouted.flatMap(k => [D.demands.o[k], D.demands.d[k]]),
      LINE.unrouted_demands.colour, k => widthOf(LINE.unrouted_demands, k), k => dashOf(LINE.unrouted_demands, k), bendsOf(D.unrouted_lines))],
    points: [0, pointDrawer(false)],
    hubs: [0, pointDrawer(true)]
  };
  const layers = {};
  T.layers.forEach((l, z) => {
    layers[l.name] = new Batch(l.name, pane('np-' + l.name, 405 + 5 * z), how[l.name][0], how[l.name][1]);
  });
  for (let i = 0; i < n; i++) if (!(P.flags[i] & JUNCTION)) (P.flags[i] & HUB ? layers.hubs : layers.points).size++;

  // ---- details on hover and click -----------------------------------------------------------
  const routed = new Set();
  for (let e = 0; e < D.routes.length; e += 2) routed.add(key(D.routes[e], D.routes[e + 1]));
  function key(a, b) { return a < b ? a * n + b : b * n + a; }
  const stages = ['built', 'tree', 'loops'], TRENCH = 3;
  let grid = null;  // built on the first hover: point and link positions bucketed at zoom 0
  function buildGrid() {
    const cell = spacing0 * 2, cells = new Map(), links = [];
    const at = (cx, cy) => cx * 1048576 + cy;
    const put = (cx, cy, item) => { const k = at(cx, cy); (cells.get(k) || cells.set(k, []).get(k)).push(item); };
    for (let i = 0; i < n; i++) if (!(P.flags[i] & JUNCTION)) put(Math.floor(px[i] / cell), Math.floor(py[i] / cell), i);
    const putBox = (box, item) => {
      const cx0 = Math.floor(box[0] / cell), cx1 = Math.floor(box[2] / cell);
      const cy0 = Math.floor(box[1] / cell), cy1 = Math.floor(box[3] / cell);
      if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 256) { put(-1048575, -1048575, item); return; }
      for (let cx = cx0; cx <= cx1; cx++) for (let cy = cy0; cy <= cy1; cy++) put(cx, cy, item);
    };
    stages.forEach((stage, si) => {
      const ends = L_[stage].ends;
      for (let e = 0; e < ends.length; e += 2) {
        const a = ends[e], b = ends[e + 1], item = -1 - links.length, bent = bends[stage].get(e / 2);
        links.push([si, e / 2]);
        const boxes = bent ? bent.parts.map(part => part.box) : [[Math.min(px[a], px[b]), Math.min(py[a], py[b]), Math.max(px[a], px[b]), Math.max(py[a], py[b])]];
        for (const box of boxes) putBox(box, item);
      }
    });
    // Trenches as links of a stage of their own, TRENCH.
    for (let t = 0; t < trenchCount; t++) {
      const item = -1 - links.length;
      links.push([TRENCH, t]);
      putBox([Math.min(tx[2 * t], tx[2 * t + 1]), Math.min(ty[2 * t], ty[2 * t + 1]),
              Math.max(tx[2 * t], tx[2 * t + 1]), Math.max(ty[2 * t], ty[2 * t + 1])], item);
    }
    return {cell: cell, cells: cells, links: links, at: at};
  }
  function segDist(x, y, ax, ay, bx, by) {
    const dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const t = l2 > 0 ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / l2)) : 0;
    return Math.hypot(x - ax - t * dx, y - ay - t * dy);
  }
  // From (x, y) to link k of a stage, along its line (zoom-0 pixels).
  function linkDist(x, y, stage, k) {
    const bent = bends[stage].get(k), ends = L_[stage].ends;
    if (!bent) return segDist(x, y, px[ends[2 * k]], py[ends[2 * k]], px[ends[2 * k + 1]], py[ends[2 * k + 1]]);
    let d = Infinity;
    for (const part of bent.parts)
      for (let q = 2; q < part.length; q += 2) d = Math.min(d, segDist(x, y, part[q - 2], part[q - 1], part[q], part[q + 1]));
    return d;
  }
  // The point (>= 0) or link (-1 - index into grid.links) nearest the mouse, or null; pick.trench:
  // the trench there (its index), if any.
  function pick(ll) {
    pick.trench = null;
    grid = grid || buildGrid();
    const s = crs.scale(map.getZoom()) / crs.scale(0), p = crs.latLngToPoint(ll, 0);
    const reach = 8 / s, c0x = Math.floor((p.x - reach) / grid.cell), c1x = Math.floor((p.x + reach) / grid.cell);
    const c0y = Math.floor((p.y - reach) / grid.cell), c1y = Math.floor((p.y + reach) / grid.cell);
    if ((c1x - c0x + 1) * (c1y - c0y + 1) > 4000) return null;  // zoomed far out: too many to tell apart
    let best = null, bestD = Infinity, bestLink = null, bestLinkD = 5 / s, bestTrenchD = 5 / s;
    const visit = item => {
      if (item >= 0) {
        if (!map.hasLayer(P.flags[item] & HUB ? layers.hubs : layers.points)) return;
        const d = Math.hypot(px[item] - p.x, py[item] - p.y);
        if (d <= Math.max(reach, (radius(item, crowding(s)) + 2) / s) && d < bestD) { best = item; bestD = d; }
      } else {
        const [si, k] = grid.links[-1 - item];
        if (si === TRENCH) {
          if (!map.hasLayer(layers.trenches)) return;
          const d = segDist(p.x, p.y, tx[2 * k], ty[2 * k], tx[2 * k + 1], ty[2 * k + 1]);
          if (d < bestTrenchD) { pick.trench = k; bestTrenchD = d; }
          return;
        }
        if (!map.hasLayer(layers[stages[si]]) && !(map.hasLayer(layers.weak_spots) && weakOf[stages[si]].has(k))) return;
        const d = linkDist(p.x, p.y, stages[si], k);
        if (d < bestLinkD) { bestLink = item; bestLinkD = d; }
      }
    };
    for (let cx = c0x; cx <= c1x; cx++) for (let cy = c0y; cy <= c1y; cy++) (grid.cells.get(grid.at(cx, cy)) || []).forEach(visit);
    (grid.cells.get(grid.at(-1048575, -1048575)) || []).forEach(visit);
    if (best !== null) pick.trench = null;
    return best !== null ? best : bestLink !== null ? bestLink : pick.trench !== null ? 'trench' : null;
  }
  // What the loss of weak spot j cuts, as rows of a popup.
  function weakRows(j, loss) {
    if (j === undefined) return [];
    const what = [];
    if (W.points[j]) what.push('cuts off ' + points(W.points[j]) + (W.hubs[j] ? ' (' + count(W.hubs[j]) + (W.hubs[j] === 1 ? ' hub' : ' hubs') + ')' : '') +
      ', taille ' + count(W.taille[j]) + ', from their main loop');
    if (W.demands[j]) what.push('leaves ' + count(W.demands[j]) + (W.demands[j] === 1 ? ' demand' : ' demands') +
      ', volume ' + amount(W.volume[j]) + (W.total_volume > 0 ? ' (' + pct(W.volume[j] / W.total_volume) + ' of all)' : '') + ', with no path');
    // A link along a trench fails with the trench: the cut is the trench's.
    const t = W.trench[j], when = t >= 0 ? 'its trench (' + esc(TR.classes[TR.class[t]]) + ', ' + length(TR.length_m[t] / 1000) + ') is cut' : loss;
    return ['<b style="color:' + WEAK[weakClass(j)] + '">&#9632;</b> <b>' + LAYER.weak_spots.one + '</b>, if ' + when + ': ' + what.join('; ')];
  }
  // Trench t: its class, length, cost and the links along it.
  function trenchText(t) {
    const ends = TR.link_ends, first = trenchLinks[t], rows = ['<b>' + LAYER.trenches.one + '</b> (' + esc(TR.classes[TR.class[t]]) + ')',
      'length ' + length(TR.length_m[t] / 1000) + ', cost ' + cost(TR.cost[t]),
      count(TR.links[t]) + (TR.links[t] === 1 ? ' link' : ' links') + ' along it:'];
    for (let q = 0; q < Math.min(TR.links[t], 20); q++) rows.push(title(ends[first + 2 * q]) + ' &ndash; ' + title(ends[first + 2 * q + 1]));
    if (TR.links[t] > 20) rows.push('and ' + count(TR.links[t] - 20) + ' more');
    return rows.join('<br>');
  }
  // The popup of a hit of pick: a point's, a link's (with the trench under it) or a trench's.
  function hitText(hit, full) {
    if (hit === 'trench') return trenchText(pick.trench);
    if (hit >= 0) return pointText(hit, full);
    return linkText(hit) + (pick.trench !== null ? '<hr>' + trenchText(pick.trench) : '');
  }
  function pointText(i, full) {
    const f = P.flags[i], rows = ['<b>' + title(i) + '</b>',
      (f & HUB ? LAYER.hubs.one + ' (sup = 1)' : LAYER.points.one) + (f & LARGE ? ', large' : ''),
      'taille ' + count(P.taille[i]), f & ON_LOOP ? 'on a loop' : '<span style="color:' + PT.off_loop_ring + '">on no loop</span>'];
    if (D.parts.count > 1) rows.push('part ' + (P.part[i] + 1) + ' of ' + count(D.parts.count));
    rows.push(...weakRows(weakOf.point.get(i), 'lost'));
    if (full) {
      const mine = demandsOf[i] || [];
      rows.push('<b>' + count(mine.length) + ' demand' + (mine.length === 1 ? '' : 's') + '</b>');
      mine.slice(0, 50).forEach(k => {
        const o = D.demands.o[k], d = D.demands.d[k];
        rows.push((o === i ? 'to ' + title(d) : 'from ' + title(o)) + ': ' +
          (D.demands.routed[k] ? 'routed, distance ' + cost(D.demands.distance[k]) + ' over ' +
            count(D.demands.links[k]) + (D.demands.links[k] === 1 ? ' link' : ' links')
            : '<span style="color:' + LINE.unrouted_demands.colour + '">not routed</span>'));
      });
      if (mine.length > 50) rows.push('and ' + count(mine.length - 50) + ' more');
    }
    return rows.join('<br>');
  }
  function linkText(item) {
    const [si, k] = grid.links[-1 - item], stage = stages[si], l = L_[stage];
    const a = l.ends[2 * k], b = l.ends[2 * k + 1];
    const rows = ['<b>' + LAYER[stage].one + '</b>', title(a) + ' &ndash; ' + title(b), 'cost ' + cost(l.cost[k]),
      'load ' + cost(l.load[k])];
    const bent = bends[stage].get(k);
    if (D.geographic) rows.push('length ' + length(bent ? bent.km : haversine(a, b)));
    rows.push(routed.has(key(a, b)) ? 'used by routes' : 'used by no route');
    rows.push(...weakRows(weakOf[stage].get(k), 'cut'));
    return rows.join('<br>');
  }
  function haversine(a, b) {
    const r = Math.PI / 180, la1 = P.y[a] / D.scale * r, la2 = P.y[b] / D.scale * r;
    const dl = (P.x[b] - P.x[a]) / D.scale * r, h = Math.sin((la2 - la1) / 2) ** 2 + Math.cos(la1) * Math.cos(la2) * Math.sin(dl / 2) ** 2;
    return 2 * 6371.0088 * Math.asin(Math.min(1, Math.sqrt(h)));
  }
  const demandsOf = [];
  for (let k = 0; k < D.demands.o.length; k++) {
    (demandsOf[D.demands.o[k]] = demandsOf[D.demands.o[k]] || []).push(k);
    if (D.demands.d[k] !== D.demands.o[k]) (demandsOf[D.demands.d[k]] = demandsOf[D.demands.d[k]] || []).push(k);
  }
  const tip = L.tooltip({direction: 'top', offset: [0, -8]});
  let pending = null;
  map.on('mousemove', e => {
    if (pending) { pending = e; return; }
    pending = e;
    requestAnimationFrame(() => {
      const ev = pending; pending = null;
      const hit = pick(ev.latlng);
      if (hit === null) { map.closeTooltip(tip); return; }
      tip.setContent(hitText(hit, false));
      map.openTooltip(tip, hit >= 0 ? latlng(hit) : ev.latlng);
    });
  });
  map.on('mouseout', () => map.closeTooltip(tip));
  map.on('click', e => {
    const hit = pick(e.latlng);
    if (hit === null) return;
    openPopup(hit >= 0 ? latlng(hit) : e.latlng, hitText(hit, true));
  });
  function showPoint(i) {
    const near = Math.log2(60 / spacing0);  // points some 60 px apart
    map.setView(latlng(i), Math.min(Math.max(map.getZoom(), near), map.getMaxZoom()), {animate: false});
    openPopup(latlng(i), pointText(i, true));
  }

  // A popup opens whole and clear of the panels: the view pans by the least that frees it. When no
  // place is free, the foldable panels (summary, legend) fold, the one it covers most first, until
  // one is; they open again when the popup closes.
  const PAD = 6;
  let foldedPanels = [];
  function openPopup(at, html) {
    const popup = L.popup({maxWidth: 360, autoPan: false}).setLatLng(at).setContent(html).openOn(map);
    keepClear(popup);
    return popup;
  }
  function boxOf(el) {
    const m = map.getContainer().getBoundingClientRect(), b = el.getBoundingClientRect();
    return {x0: b.left - m.left, y0: b.top - m.top, x1: b.right - m.left, y1: b.bottom - m.top};
  }
  const overlap = (a, b) => Math.max(0, Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0)) * Math.max(0, Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0));
  const panelBoxes = () => Array.from(map.getContainer().querySelectorAll('.leaflet-control'))
    .map(el => ({el: el, box: boxOf(el)})).filter(p => p.box.x1 > p.box.x0 && p.box.y1 > p.box.y0);
  // The shortest shift [dx, dy] that puts box p inside the map and off every panel, or null.
  function freeShift(p, panels) {
    const size = map.getSize(), dxs = [0, PAD - p.x0, size.x - PAD - p.x1], dys = [0, PAD - p.y0, size.y - PAD - p.y1];
    panels.forEach(({box: b}) => { dxs.push(b.x1 + PAD - p.x0, b.x0 - PAD - p.x1); dys.push(b.y1 + PAD - p.y0, b.y0 - PAD - p.y1); });
    let best = null;
    for (const dx of dxs) for (const dy of dys) {
      const q = {x0: p.x0 + dx, y0: p.y0 + dy, x1: p.x1 + dx, y1: p.y1 + dy};
      if (q.x0 < PAD - 0.5 || q.y0 < PAD - 0.5 || q.x1 > size.x - PAD + 0.5 || q.y1 > size.y - PAD + 0.5) continue;
      if (panels.some(({box: b}) => overlap(q, b) > 0)) continue;
      if (!best || Math.hypot(dx, dy) < Math.hypot(best[0], best[1])) best = [dx, dy];
    }
    return best;
  }
  function keepClear(popup) {
    const el = popup.getElement();
    if (!el) return;
    const p = boxOf(el);
    let shift = freeShift(p, panelBoxes());
    while (!shift) {
      const open = panelBoxes().filter(({el}) => el.querySelector(':scope > details[open]'))
        .sort((a, b) => overlap(p, b.box) - overlap(p, a.box));
      if (!open.length) break;
      const details = open[0].el.querySelector(':scope > details');
      details.open = false;
      foldedPanels.push(details);
      shift = freeShift(p, panelBoxes());
    }
    // Too large for any free place: its top left corner stays in view.
    if (!shift) shift = [Math.max(PAD - p.x0, Math.min(0, map.getSize().x - PAD - p.x1)), PAD - p.y0];
    if (shift[0] || shift[1]) map.panBy([-shift[0], -shift[1]], {animate: false});
  }
  map.on('popupclose', () => { foldedPanels.forEach(d => { d.open = true; }); foldedPanels = []; });

  // ---- search: id or name, by prefix, any case, accents ignored -----------------------------
  const fold = s => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
    .replace(/[øłđßæœı]/g, c => ({'ø': 'o', 'ł': 'l', 'đ': 'd', 'ß': 'ss', 'æ': 'ae', 'œ': 'oe', 'ı': 'i'}[c]));
  let folded = null;
  function find(text) {
    const q = fold(text.trim());
    if (!q) return [];
    folded = folded || P.name.map(s => ' ' + fold(s).replace(/[-,/()]/g, ' '));
    const hits = [];
    for (let i = 0; i < n; i++) {
      if (P.flags[i] & JUNCTION) continue;
      const exact = String(P.id[i]) === q;
      if (exact || String(P.id[i]).startsWith(q) || folded[i].startsWith(' ' + q) || folded[i].includes(' ' + q))
        hits.push([exact ? 0 : folded[i].startsWith(' ' + q) || String(P.id[i]).startsWith(q) ? 1 : 2, -P.taille[i], i]);
    }
    hits.sort((a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2]);
    return hits.slice(0, 12).map(h => h[2]);
  }
  const Search = L.Control.extend({
    onAdd: function () {
      const div = L.DomUtil.create('div', 'np-panel np-search');
      div.innerHTML = '<input type="search" placeholder="Find a point by id or name" aria-label="Find a point"><ul></ul>';
      const input = div.querySelector('input'), list = div.querySelector('ul');
      L.DomEvent.disableClickPropagation(div); L.DomEvent.disableScrollPropagation(div);
      const show = () => {
        list.innerHTML = find(input.value).map(i => '<li data-i="' + i + '">' + title(i) + '</li>').join('');
      };
      input.addEventListener('input', show);
      input.addEventListener('keydown', e => {
        if (e.key !== 'Enter') return;
        const first = list.querySelector('li');
        if (first) { showPoint(+first.dataset.i); list.innerHTML = ''; }
      });
      list.addEventListener('click', e => { if (e.target.dataset.i) { showPoint(+e.target.dataset.i); list.innerHTML = ''; } });
      return div;
    }
  });
  new Search({position: 'topleft'}).addTo(map);

  // ---- summary panel, with the loop coverage chart ----------------------------------------
  function chart(curve) {
    if (curve.length < 2) return '<p>No loop links were added.</p>';
    const W = 280, H = 130, l = 34, b = 22, maxc = curve[curve.length - 1][0] || 1;
    const X = c => l + (W - l - 6) * c / maxc, Y = s => 6 + (H - b - 6) * (1 - s);
    const line = (k, color) => '<polyline fill="none" stroke="' + color + '" stroke-width="1.6" points="' +
      curve.map(p => X(p[0]).toFixed(1) + ',' + Y(p[k]).toFixed(1)).join(' ') + '"/>';
    return '<svg class="np-chart" width="' + W + '" height="' + H + '">' +
      '<line x1="' + l + '" y1="' + Y(0) + '" x2="' + (W - 6) + '" y2="' + Y(0) + '" stroke="' + PAL.rule + '"/>' +
      '<line x1="' + l + '" y1="' + Y(0) + '" x2="' + l + '" y2="' + Y(1) + '" stroke="' + PAL.rule + '"/>' +
      '<text x="' + (l - 4) + '" y="' + (Y(1) + 4) + '" text-anchor="end">100 %</text>' +
      '<text x="' + (l - 4) + '" y="' + (Y(0) + 4) + '" text-anchor="end">0 %</text>' +
      '<text x="' + l + '" y="' + (H - 6) + '">0</text>' +
      '<text x="' + (W - 6) + '" y="' + (H - 6) + '" text-anchor="end">' + cost(maxc) + '</text>' +
      '<text x="' + ((l + W) / 2) + '" y="' + (H - 6) + '" text-anchor="middle">loop cost</text>' +
      line(1, PAL.ink) + line(2, LINE.loops.colour) + '</svg>' +
      '<p><span style="color:' + PAL.ink + '">&#9644; points</span> &nbsp; <span style="color:' + LINE.loops.colour +
      '">&#9644; taille</span> on a loop, ' +
      'as the looping added its links</p>';
  }
  const S = D.summary, K = S.lengths_km;
  const Summary = L.Control.extend({
    onAdd: function () {
      const div = L.DomUtil.create('div', 'np-panel np-summary');
      L.DomEvent.disableClickPropagation(div); L.DomEvent.disableScrollPropagation(div);
      const row = (a, b) => '<tr><td>' + a + '</td><td class="n">' + b + '</td></tr>';
      const share = (o) => count(o.on_loop) + ' of ' + count(o.total) + ' (' + pct(o.share) + ')';
      let html = '<h1>' + esc(D.title) + '</h1><p>' + esc(D.subtitle) + '</p>' +
        '<h2>Network</h2><table>' + row('points', count(S.points)) + row('hubs', count(S.hubs)) +
        row(LAYER.built.label, count(S.built)) + row(LAYER.tree.label, count(S.tree)) + row(LAYER.loops.label, count(S.loops)) +
        row(LAYER.routes.label, count(S.routed_links)) + (D.parts.count > 1 ? row(LAYER.parts.label, count(D.parts.count)) : '') + '</table>' +
        '<h2>Cost <small>(' + esc(S.cost_unit.text) + ')</small></h2><table class="np-cost">' +
        row('existing' + (S.cost_unit.made && S.built > 0 ? " (input's units)" : ''), cost(S.cost.existing)) +
        row('new tree', cost(S.cost.tree)) + row('new loops', cost(S.cost.loops)) + row('<b>to build</b>', '<b>' + cost(S.cost.to_build) + '</b>') + '</table>' +
        (K ? '<h2>Length</h2><table class="np-length">' + row('existing', length(K.built)) + row('new tree', length(K.tree)) +
          row('new loops', length(K.loops)) + row('<b>to build</b>', '<b>' + length(K.tree + K.loops) + '</b>') +
          row('used by routes', length(K.routes)) + '</table>' : '') +
        '<h2>On a loop</h2><table>' + row('points', share(S.on_loop.points)) + row('hubs', share(S.on_loop.hubs)) +
        row('large points', share(S.on_loop.large)) + row('taille', share(S.on_loop.taille)) + '</table>' +
        '<h2>Looping</h2><p class="np-looping">' + esc(S.looping.line).replace(/\n/g, '<br>') + '</p>' +
        '<p>targets in each sub-network: ' + esc(S.looping.stops) + '</p>' +
        '<h2>Loop cost and coverage</h2>' + chart(D.curve) +
        '<h2>Demands</h2><table>' + row('routed', count(S.demands.routed)) + row('not routed', count(S.demands.not_routed)) + '</table>';
      if (D.unrouted.length) {
        html += '<p>Not routed (click to see):</p><ul class="np-list np-unrouted">' + D.unrouted.slice(0, 300).map(k =>
          '<li data-k="' + k + '">' + title(D.demands.o[k]) + ' &rarr; ' + title(D.demands.d[k]) +
          (D.demands.o[k] === D.demands.d[k] ? ' (same point)' : ' (no path)') + '</li>').join('') + '</ul>' +
          (D.unrouted.length > 300 ? '<p>and ' + count(D.unrouted.length - 300) + ' more</p>' : '');
      }
      if (D.parts.count > 1) {
        html += '<h2>Parts</h2><ul class="np-list np-parts">' + partBox.slice(0, 20).map((b, k) =>
          '<li data-p="' + k + '">part ' + (k + 1) + ': ' + points(D.parts.size[k]) + '</li>').join('') + '</ul>';
      }
      div.innerHTML = '<details open><summary><b>Summary</b></summary>' + html + '</details>';
      div.addEventListener('click', e => {
        const t = e.target.closest('li');
        if (!t) return;
        if (t.dataset.k !== undefined) {
          const k = +t.dataset.k, a = D.demands.o[k], b = D.demands.d[k];
          map.fitBounds(L.latLngBounds([latlng(a), latlng(b)]).pad(0.3), {maxZoom: D.geographic ? 13 : 8});
        } else if (t.dataset.p !== undefined) {
          const b = partBox[+t.dataset.p];
          map.fitBounds(L.latLngBounds([crs.pointToLatLng(L.point(b.x0, b.y0), 0), crs.pointToLatLng(L.point(b.x1, b.y1), 0)]).pad(0.2));
        }
      });
      return div;
    }
  });
  new Summary({position: 'topright'}).addTo(map);

  // ---- legend, scale, layer control ---------------------------------------------------------
  const Legend = L.Control.extend({
    onAdd: function () {
      const div = L.DomUtil.create('div', 'np-panel np-legend');
      L.DomEvent.disableClickPropagation(div); L.DomEvent.disableScrollPropagation(div);
      // Each mark drawn as a sparse view (k = 1) draws it, in a swatch of 34 x 14 px.
      const entry = (mark, text) => '<div><svg class="np-swatch" width="34" height="14">' + mark + '</svg>' + text + '</div>';
      const seg = (colour, width, dash) => '<line x1="3" y1="7" x2="31" y2="7" stroke-linecap="round" stroke="' + colour +
        '" stroke-width="' + width + '"' + (dash.length ? ' stroke-dasharray="' + dash.join(' ') + '"' : '') + '/>';
      const stage = name => seg(LINE[name].colour, widthOf(LINE[name], 1), dashOf(LINE[name], 1));
      const h = at(PT.hub_half, 1), kind = (hub, on) => PT.kinds.find(m => m.hub === hub && m.on_loop === on).label;
      const square = ring => '<rect x="' + (17 - h) + '" y="' + (7 - h) + '" width="' + 2 * h + '" height="' + 2 * h +
        '" fill="' + PT.hub + '" stroke="' + ring + '" stroke-width="' + at(PT.hub_ring, 1) + '"/>';
      const disc = (fill, ring) => '<circle cx="17" cy="7" r="' + (h - 1) + '" fill="' + fill + '" stroke="' + ring +
        '" stroke-width="' + at(PT.ring, 1) + '"/>';
      const muted = text => '<div style="color:' + PAL.muted + '">' + text + '</div>';
      // A row of swatches, each with its text under it.
      const scale = (title, marks) => '<div class="np-scale">' + title + '<div>' + marks.map(([mark, text]) =>
        '<span><svg class="np-swatch" width="34" height="14">' + mark + '</svg><br>' + text + '</span>').join('') + '</div></div>';
      const loads = maxLoad > 0 ? scale('line width by load (the volume routed over a link)',
        [[seg(LINE.tree.colour, widthOf(LINE.tree, 1), []), 'no load'],
         ...[0.25, 0.5, 1].map(f => [seg(LINE.tree.colour, widthOf(LINE.tree, 1) + at(T.load_extra, 1) * f, []), amount(maxLoad * f)])]) : '';
      const trenches = trenchCount ? scale(upper(LAYER.trenches.label) + ', by the links along each',
        T.trench_shared.map((c, k) => [seg(c, widthOf(LINE.trenches, 1), []),
          (k + 1) + (k + 1 === T.trench_shared.length ? '+' : '') + (k ? ' links' : ' link')])) : '';
      // Class k holds the impacts from k to k + 1 steps (the last one the largest too): points as
      // whole numbers from the first to the last that it holds.
      const step = weakMax / WEAK.length, upto = k => amount(step * k);
      const range = k => {
        if (weakBy === 'volume') return (k ? upto(k) + '&ndash;' : '&lt; ') + upto(k + 1);
        const lo = Math.ceil(step * k), hi = k + 1 === WEAK.length ? weakMax : Math.ceil(step * (k + 1)) - 1;
        return lo > hi ? '&ndash;' : lo === hi ? count(lo) : count(lo) + '&ndash;' + count(hi);
      };
      const weak = weakCount ? scale(upper(LAYER.weak_spots.label) + ' (off at first), by the ' +
          (weakBy === 'volume' ? 'volume' : 'points') + ' one loss cuts',
        WEAK.map((c, k) => [seg(c, widthOf(LINE.tree, 1) + at(T.weak.extra, 1), []),
          range(k)])) : '';
      div.innerHTML = '<details open><summary><b>Legend</b></summary>' +
        entry(stage('built'), LAYER.built.one + ' (built = 1)') + entry(stage('tree'), LAYER.tree.one) +
        entry(stage('loops'), LAYER.loops.one) +
        entry(seg(T.casing.colour, widthOf(LINE.tree, 1) + at(T.casing.extra, 1), []) + stage('tree'),
          LAYER.routes.one + ': a green edge (off at first)') +
        entry(stage('unrouted_demands'), LAYER.unrouted_demands.one) + loads + trenches + weak +
        entry(square(PT.on_loop_ring), kind(true, true) + ' (sup = 1)') +
        entry(square(PT.off_loop_ring), kind(true, false) + ' (red ring)') +
        entry(disc(PT.on_loop, PT.on_loop_ring), kind(false, true)) +
        entry(disc(PT.off_loop, PT.off_loop_ring), kind(false, false)) +
        (D.parts.count > 1 ? entry('<rect x="3" y="2" width="28" height="10" fill="none" stroke="' + LINE.parts.colour +
          '" stroke-width="' + widthOf(LINE.parts, 1) + '" stroke-dasharray="' + dashOf(LINE.parts, 1).join(' ') + '"/>',
          LAYER.parts.one + ' (' + count(D.parts.count) + ')') : '') +
        muted('area of a point by its size (taille)') +
        (D.geographic ? '' : muted('no coordinates in points.csv:<br>a layout of the network, not to scale')) +
        '</details>';
      return div;
    }
  });
  const legend = new Legend({position: 'bottomleft'}).addTo(map);
  if (D.geographic) L.control.scale({imperial: false, maxWidth: 160}).addTo(map);

  const overlays = {};
  if (D.tiles) {
    const tiles = L.tileLayer(D.tiles.url, {subdomains: D.tiles.subdomains, attribution: esc(D.tiles.attribution), maxZoom: 19});
    tiles.addTo(map);
    overlays['Background tiles'] = tiles;
  }
  // The view holds the bent links' lines as well as the points.
  for (const stage in bends) for (const bent of bends[stage].values()) for (const part of bent.parts) {
    x0 = Math.min(x0, part.box[0]); y0 = Math.min(y0, part.box[1]); x1 = Math.max(x1, part.box[2]); y1 = Math.max(y1, part.box[3]);
  }
  const bounds = L.latLngBounds([crs.pointToLatLng(L.point(x0, y0), 0), crs.pointToLatLng(L.point(x1, y1), 0)]);
  if (n > 0) map.fitBounds(bounds.pad(0.05)); else map.setView([0, 0], D.geographic ? 2 : 0);
  for (const name in layers) {
    const l = layers[name];
    // Off at first: the routes, so that the stages' own styles show whole, and the weak spots,
    // which colour most of a tree.
    if (name !== 'routes' && name !== 'weak_spots') l.addTo(map);
    overlays[upper(LAYER[name].label) + ' <span style="color:' + PAL.faint + '">(' + count(l.size) + ')</span>'] = l;
  }
  L.control.layers(null, overlays, {collapsed: false, position: 'topleft'}).addTo(map);
  // In a window too short for all of them, the legend opens folded rather than have it or the scale
  // above it lie over the layer switch.
  const panels = panelBoxes();
  if (panels.some((p, k) => panels.slice(k + 1).some(q => overlap(p.box, q.box) > 0)))
    legend.getContainer().querySelector('details').open = false;
  map.attributionControl.addAttribution('netplan design');

  // For the tests and for the curious: the layers, what they hold and what they drew last.
  window.netplan = {
    map: map, layers: layers, find: find, showPoint: showPoint, latlng: latlng,
    counts: () => Object.fromEntries(Object.entries(layers).map(([k, l]) => [k, l.size])),
    drawn: () => Object.fromEntries(Object.entries(layers).map(([k, l]) => [k, map.hasLayer(l) ? l.drawn : 0])),
    readyMs: performance.now()
  };
})();
