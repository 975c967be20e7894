#include "maps/write_svg.h"

#include "maps/folder_name.h"
#include "maps/map_labels.h"
#include "reports/write_file.h"
#include "maps/xml_text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>

namespace netplan {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = 6371.0088 * kPi / 180.0;
constexpr double kMapWidth = 900, kLegendWidth = 300, kMargin = 24, kTitle = 48, kScaleBand = 34;
constexpr size_t kLargestPlacesNamed = 6;  // the non-hub places offered a label, largest first

// Link styles, shared by the map and the legend.
constexpr const char* kBuilt = "stroke=\"#222\" stroke-width=\"3.5\"";
constexpr const char* kTree = "stroke=\"#2c7bb6\" stroke-width=\"1.8\"";
constexpr const char* kLoop = "stroke=\"#e66101\" stroke-width=\"2.4\" stroke-dasharray=\"7 4\"";
constexpr const char* kRoute = "stroke=\"#b8e186\" stroke-width=\"9\" stroke-opacity=\"0.8\"";

std::string fmt(const char* f, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Screen positions of the points, and the kilometres per pixel (0 without coordinates).
struct Layout {
    std::vector<double> x, y;
    double km_per_px = 0, height = 0;
};

Layout place(const Points& p) {
    Layout l;
    const int n = p.size();
    l.x.resize(n);
    l.y.resize(n);
    const double inner = kMapWidth - 2 * kMargin;
    if (!p.has_coordinates || n == 0) {
        l.height = kMapWidth + kScaleBand;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / std::max(n, 1) - kPi / 2;
            l.x[i] = kMargin + inner / 2 * (1 + 0.9 * std::cos(a));
            l.y[i] = kTitle + kMargin + inner / 2 * (1 + 0.9 * std::sin(a));
        }
        return l;
    }
    double lat0 = 0;
    for (double v : p.lat) lat0 += v / n;
    const double k = std::cos(lat0 * kPi / 180.0);
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        px[i] = p.lon[i] * k;
        py[i] = p.lat[i];
    }
    const auto [x0, x1] = std::minmax_element(px.begin(), px.end());
    const auto [y0, y1] = std::minmax_element(py.begin(), py.end());
    const double w = std::max(*x1 - *x0, 1e-9), h = std::max(*y1 - *y0, 1e-9);
    // Fit the width, and the height within 1.4 times the width.
    const double scale = std::min(inner / w, 1.4 * inner / h);
    l.height = h * scale + 2 * kMargin + kScaleBand;
    const double xoff = kMargin + (inner - w * scale) / 2;
    for (int i = 0; i < n; ++i) {
        l.x[i] = xoff + (px[i] - *x0) * scale;
        l.y[i] = kTitle + kMargin + (*y1 - py[i]) * scale;
    }
    l.km_per_px = kKmPerDegree / scale;
    return l;
}

// 1, 2 or 5 times a power of ten, close to a fifth of the map's width.
double round_length(double target) {
    const double p = std::pow(10.0, std::floor(std::log10(target)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= target) return m * p;
    return p;
}

// The looping table in words, for the subtitle.
std::string describe(const LoopingTable& t) {
    std::string d = std::string("looping: score by ") + (t[7] == 1 ? "points" : "taille") +
                    (t[10] != 0 ? " per unit of cost" : "") +
                    (t[9] == 1 ? ", hubs start on one loop" : "");
    std::string stops;
    auto stop = [&](int on, int pct, const char* what) {
        if (t[on] == 1) stops += fmt("%s%s %d%%", stops.empty() ? "" : ", ", what, t[pct]);
    };
    stop(0, 3, "points");
    stop(1, 4, "hubs");
    stop(2, 5, fmt("large points (taille >= %d)", t[6]).c_str());
    stop(11, 12, "taille");
    return d + "; stop when on a loop: " + (stops.empty() ? "none (loop all)" : stops);
}

class Svg {
public:
    void add(const std::string& s) { text_ += s + "\n"; }
    void line(double x1, double y1, double x2, double y2, const char* style) {
        add(fmt("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" %s/>", x1, y1, x2, y2, style));
    }
    void label(double x, double y, const std::string& s, const char* extra = "") {
        add(fmt("<text x=\"%.1f\" y=\"%.1f\" %s>", x, y, extra) + xml_text(s) + "</text>");
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

double hub_half_size(double radius) { return std::max(6.0, radius); }

// Hubs by name (by id when they have none), then the largest named places that find room, each
// beside its marker; a halo in the background colour keeps them legible over the links.
template <class Radius>
void draw_labels(Svg& svg, const Layout& l, const Points& p, Radius radius) {
    constexpr double kHubFont = 11, kPlaceFont = 10;
    std::vector<LabelWish> wishes;
    std::vector<Box> hubs;
    for (int i = 0; i < p.size(); ++i) {
        if (p.sup[i] != 1) continue;
        const double r = hub_half_size(radius(p.taille[i]));
        const std::string& name = p.name_of(i);
        wishes.push_back({l.x[i], l.y[i], r, name.empty() ? std::to_string(p.id[i]) : name, kHubFont, true});
        hubs.push_back({l.x[i] - r, l.y[i] - r, l.x[i] + r, l.y[i] + r});
    }
    const size_t hub_labels = wishes.size();
    std::vector<int> places;
    for (int i = 0; i < p.size(); ++i)
        if (p.sup[i] != 1 && !p.name_of(i).empty()) places.push_back(i);
    const size_t n = std::min(places.size(), kLargestPlacesNamed);
    std::partial_sort(places.begin(), places.begin() + n, places.end(), [&](int a, int b) {
        return p.taille[a] != p.taille[b] ? p.taille[a] > p.taille[b] : p.id[a] < p.id[b];
    });
    for (size_t k = 0; k < n; ++k) {
        const int i = places[k];
        wishes.push_back({l.x[i], l.y[i], radius(p.taille[i]), p.name_of(i), kPlaceFont, false});
    }
    const Box bounds{0, kTitle, kMapWidth, kTitle + l.height - kScaleBand};
    svg.add("<g stroke=\"#fbfbf8\" stroke-width=\"3\" paint-order=\"stroke\">");
    for (const PlacedLabel& pl : place_labels(wishes, hubs, bounds)) {
        const bool hub = pl.wish < hub_labels;
        svg.label(pl.x, pl.y, wishes[pl.wish].text,
                  fmt("text-anchor=\"%s\" font-size=\"%.0f\" fill=\"%s\"", pl.anchor,
                      wishes[pl.wish].font_size, hub ? "#4a1a5c" : "#333").c_str());
    }
    svg.add("</g>");
}

}  // namespace

void write_svg(const std::filesystem::path& file, const Input& in, const Design& d,
               const std::vector<bool>& on_loop, const Summary& s) {
    const Points& p = in.points;
    const Layout l = place(p);
    std::unordered_map<int, int> at;
    for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], i);

    const double width = kMapWidth + kLegendWidth;
    const double height = std::max(kTitle + l.height, kTitle + 560.0);
    Svg svg;
    svg.add(fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\" "
                "font-size=\"13\">",
                width, height, width, height));
    svg.add(fmt("<rect width=\"%.0f\" height=\"%.0f\" fill=\"#fbfbf8\"/>", width, height));
    svg.label(kMargin, 24, "netplan design: " + folder_name(s.input_dir), "font-size=\"18\" font-weight=\"bold\"");
    svg.label(kMargin, 42, describe(s.table), "font-size=\"12\" fill=\"#555\"");

    // Links, the routed halo first so that every stage's stroke stays visible over it.
    auto draw = [&](int a, int b, const char* style) {
        const int i = at.at(a), j = at.at(b);
        svg.line(l.x[i], l.y[i], l.x[j], l.y[j], style);
    };
    svg.add("<g stroke-linecap=\"round\" fill=\"none\">");
    std::set<std::pair<int, int>> routed;
    for (int r = 0; r < d.routes.size(); ++r) {
        const int a = d.routes.point[r], b = d.routes.predecessor[r];
        if (routed.insert({std::min(a, b), std::max(a, b)}).second) draw(a, b, kRoute);
    }
    for (int i = 0; i < d.tree.size(); ++i) draw(d.tree.a[i], d.tree.b[i], kTree);
    for (int i = 0; i < in.built.size(); ++i) draw(in.built.a[i], in.built.b[i], kBuilt);
    for (int i = 0; i < d.loops.size(); ++i) draw(d.loops.a[i], d.loops.b[i], kLoop);
    svg.add("</g>");

    // Points: area proportional to taille, the largest at 11 px radius, none below 2 px.
    int max_taille = 1;
    for (int t : p.taille) max_taille = std::max(max_taille, t);
    auto radius = [&](int t) { return 2.0 + 9.0 * std::sqrt(std::max(t, 0) / double(max_taille)); };
    svg.add("<g stroke-width=\"1.1\">");
    for (int i = 0; i < p.size(); ++i) {
        if (p.sup[i] == 1) continue;
        svg.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" %s/>", l.x[i], l.y[i],
                    radius(p.taille[i]),
                    on_loop[i] ? "fill=\"#4d4d4d\" fill-opacity=\"0.75\" stroke=\"#fff\""
                               : "fill=\"#fff\" stroke=\"#d7191c\""));
    }
    for (int i = 0; i < p.size(); ++i) {
        if (p.sup[i] != 1) continue;
        const double r = hub_half_size(radius(p.taille[i]));
        svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#7b3294\" "
                    "stroke=\"%s\" stroke-width=\"2\"/>",
                    l.x[i] - r, l.y[i] - r, 2 * r, 2 * r, on_loop[i] ? "#fff" : "#d7191c"));
    }
    svg.add("</g>");
    draw_labels(svg, l, p, radius);

    // Scale bar, in its own band below the map.
    const double base = kTitle + l.height - 8;
    if (l.km_per_px > 0) {
        const double km = round_length(l.km_per_px * kMapWidth / 5);
        const double len = km / l.km_per_px;
        svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"#222\"/>",
                    kMargin, base - 6, len));
        svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"#fff\" "
                    "stroke=\"#222\"/>", kMargin + len / 2, base - 6, len / 2));
        svg.label(kMargin, base - 10, "0");
        svg.label(kMargin + len, base - 10, fmt("%g km", km), "text-anchor=\"middle\"");
    } else {
        svg.label(kMargin, base - 6, "no coordinates in points.csv: the points are on a circle");
    }

    // Legend.
    const double lx = kMapWidth + 12, lw = kLegendWidth - 24;
    double y = kTitle + 20;
    const double top = y - 14;
    svg.add("<!--legend-->");
    auto heading = [&](const std::string& t) {
        y += 8;
        svg.label(lx, y, t, "font-weight=\"bold\"");
        y += 20;
    };
    auto link_item = [&](const char* style, const std::string& t) {
        svg.line(lx + 4, y - 4, lx + 40, y - 4, style);
        svg.label(lx + 50, y, t);
        y += 22;
    };
    heading("Links");
    link_item(kBuilt, fmt("built (%d)", s.built));
    link_item(kTree, fmt("tree (%d)", s.tree));
    link_item(kLoop, fmt("loop (%d)", s.loops));
    link_item(kRoute, fmt("used by routes (%d)", s.routed_links));
    heading("Points (area: taille)");
    svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"12\" fill=\"#7b3294\" "
                "stroke=\"#fff\" stroke-width=\"2\"/>", lx + 16, y - 11));
    svg.label(lx + 50, y, fmt("hub, sup = 1 (%d)", s.hubs));
    y += 22;
    svg.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"#4d4d4d\" fill-opacity=\"0.75\"/>",
                lx + 22, y - 5));
    svg.label(lx + 50, y, "on a loop");
    y += 22;
    svg.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"#fff\" stroke=\"#d7191c\" "
                "stroke-width=\"1.1\"/>", lx + 22, y - 5));
    svg.label(lx + 50, y, "on no loop");
    y += 24;
    for (double f : {1.0, 0.25, 0.01}) {
        const int t = static_cast<int>(max_taille * f);
        const double r = radius(t);
        svg.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#4d4d4d\"/>",
                    lx + 22, y - 4, r));
        svg.label(lx + 50, y, fmt("taille %d", t));
        y += std::max(22.0, 2 * r + 6);
    }
    const Coverage& c = s.coverage;
    auto pct = [](int64_t a, int64_t b) { return b ? 100.0 * a / b : 0.0; };
    heading("On a loop");
    svg.label(lx, y, fmt("points  %lld of %lld (%.0f%%)", (long long)c.points_on_loop,
                         (long long)c.points, pct(c.points_on_loop, c.points)));
    y += 18;
    svg.label(lx, y, fmt("hubs  %lld of %lld (%.0f%%)", (long long)c.hubs_on_loop, (long long)c.hubs,
                         pct(c.hubs_on_loop, c.hubs)));
    y += 18;
    svg.label(lx, y, fmt("taille  %.0f%%", pct(c.taille_on_loop, c.taille)));
    y += 18;
    heading("Demands");
    svg.label(lx, y, fmt("%d routed, %d not routed", s.routed.routed,
                         s.routed.no_path + s.routed.same_point));
    y += 18;
    heading("Cost");
    svg.label(lx, y, fmt("tree %.6g, loops %.6g", s.tree_cost, s.loops_cost));
    y += 18;
    svg.label(lx, y, fmt("built %.6g", s.built_cost));
    svg.add("</svg>");
    std::string text = svg.text();
    text.replace(text.find("<!--legend-->"), 13,
                 fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fff\" "
                     "stroke=\"#bbb\"/>", lx - 6, top, lw + 6, y + 12 - top));
    write_file(file, text);
}

}  // namespace netplan
