// The style table is what every output draws by: design.svg, the page's data and design.gpkg's
// styles carry its colours, widths, dashes and labels, follow it when it changes, and every
// output names each layer as the table does.
#include "base/gdal_setup.h"
#include "maps/html/page_data.h"
#include "maps/write_svg.h"
#include "measures/measured_design.h"
#include "reports/gpkg_styles.h"
#include "reports/write_geojson.h"
#include "reports/write_gpkg.h"
#include "style/style.h"
#include "support.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <set>

namespace {

using namespace netplan;
using namespace netplan_test;
using nlohmann::json;
using Rgb = std::array<int, 3>;

// Hubs and points on a loop and on none, a link of each stage, routes, and a demand with no path
// (point 6 stands alone): every kind of mark the maps draw, on a sparse map (k = 1).
struct SmallDesign {
    Input in;
    Design d;
    std::vector<bool> on_loop = {true, true, true, false, false, false};
    SmallDesign() {
        Points& p = in.points;
        p.has_coordinates = true;
        const double lon[] = {8.0, 8.1, 8.2, 8.3, 7.9, 8.5}, lat[] = {50.0, 50.1, 50.0, 50.1, 50.1, 49.8};
        for (int i = 0; i < 6; ++i) {
            p.id.push_back(i + 1), p.sup.push_back(i == 0 || i == 4 ? 1 : 0), p.taille.push_back(100 * (i + 1));
            p.lon.push_back(lon[i]), p.lat.push_back(lat[i]);
        }
        in.built.add(1, 2, 1);
        d.tree.add(2, 3, 2), d.tree.add(3, 4, 3), d.tree.add(1, 5, 4);
        d.loops.add(1, 3, 5);
        d.network.append(in.built), d.network.append(d.tree), d.network.append(d.loops);
        for (auto [pt, pred, c] : {std::tuple{2, 1, 1.0}, {3, 1, 5.0}, {4, 3, 8.0}, {5, 1, 4.0}})
            d.routes.point.push_back(pt), d.routes.predecessor.push_back(pred), d.routes.cost.push_back(c);
        in.demands.origin = {4, 6}, in.demands.destination = {1, 1};
        d.paths = {{0, 2, 2}, {2, 1}};  // 4 -> 1 over 4-3-1; 6 -> 1 not routed
    }
};

struct Outputs {
    std::string svg, crowded_svg, styles, geojson;
    json page;
    std::set<std::string> gpkg_layers;
};

// Every writer that draws by the table, on the small design; the SVG also on a map crowded enough
// for points by cells.
Outputs write_all(const Scratch& s) {
    const SmallDesign x;
    MeasuredDesign m = measure_design(DesignAsked{}, x.in, x.d, planning::LoopingReport{});
    m.on_loop = x.on_loop;  // the flags drawn
    Outputs o;
    write_svg(s / "design.svg", m, CostUnit{});
    o.svg = read(s / "design.svg");
    o.page = json::parse(page_data(m, PageOptions{}));
    for (const LayerStyle& st : design_styles()) o.styles += st.layer + "\n" + st.qml + st.sld;
    write_geojson(s / "network.geojson", m);
    o.geojson = read(s / "network.geojson");
    write_gpkg(s / "design.gpkg", m, "input");
    GDALDatasetUniquePtr ds(GDALDataset::Open((s / "design.gpkg").c_str(), GDAL_OF_VECTOR));
    for (OGRLayer* l : ds->GetLayers()) o.gpkg_layers.insert(l->GetName());
    o.gpkg_layers.erase("layer_styles");

    MeasuredDesign crowd;  // the flags drawn, not measured on a network
    Points& p = crowd.in.points;
    p.has_coordinates = true;
    const int side = 180;
    for (int i = 0; i < side * side; ++i) {
        p.id.push_back(i + 1), p.sup.push_back(i % 997 == 0 ? 1 : 0), p.taille.push_back(1 + i % 50);
        p.lon.push_back(8 + 2.0 * (i % side) / side), p.lat.push_back(50 + 1.3 * (i / side) / side);
        crowd.on_loop.push_back(i % 3 != 0);
    }
    crowd.at = index_of(p);
    write_svg(s / "crowded.svg", crowd, CostUnit{});
    o.crowded_svg = read(s / "crowded.svg");
    return o;
}

// Every colour written in a text: #rgb, #rrggbb, rgb(a)(r,g,b...) and QML's "r,g,b,a".
std::set<Rgb> colours_in(const std::string& text) {
    std::set<Rgb> out;
    const std::regex hex("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])"),
        fn("rgba?\\((\\d+), *(\\d+), *(\\d+)"), qml("\"(\\d+),(\\d+),(\\d+),(\\d+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hex); it != std::sregex_iterator(); ++it) {
        const std::string h = (*it)[1].str();
        const int w = h.size() == 3 ? 1 : 2;
        Rgb c;
        for (int k = 0; k < 3; ++k) c[k] = std::stoi(h.substr(k * w, w), nullptr, 16) * (w == 1 ? 17 : 1);
        out.insert(c);
    }
    for (const std::regex* r : {&fn, &qml})
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *r); it != std::sregex_iterator(); ++it)
            out.insert({std::stoi((*it)[1].str()), std::stoi((*it)[2].str()), std::stoi((*it)[3].str())});
    return out;
}

std::vector<Colour*> colours_of(MapStyle& t) {
    Palette& c = t.palette;
    PointStyle& p = t.points;
    std::vector<Colour*> out = {&c.paper, &c.panel, &c.shadow, &c.ink, &c.muted, &c.faint, &c.rule, &c.frame, &c.link,
                                &c.highlight, &t.text.point_label, &t.text.hub_label, &p.hub, &p.on_loop, &p.off_loop,
                                &p.on_loop_ring, &p.off_loop_ring, &p.dot_on_loop, &p.dot_off_loop, &t.built.colour,
                                &t.tree.colour, &t.loops.colour, &t.unrouted_demands.colour, &t.parts.colour, &t.casing,
                                &t.gis_routes.colour, &t.trenches.colour};
    for (Colour& k : t.trench_shared) out.push_back(&k);
    for (Colour& k : t.weak) out.push_back(&k);
    return out;
}

// One layer's style document (QML then SLD) out of Outputs::styles.
std::string style_of(const std::string& styles, const std::string& layer) {
    const size_t at = styles.find(layer + "\n<!DOCTYPE qgis");
    if (at == std::string::npos) return "";
    return styles.substr(at, styles.find("</StyledLayerDescriptor>", at) - at);
}

std::string printed(const char* f, double v) {
    char s[32];
    std::snprintf(s, sizeof s, f, v);
    return s;
}

// Each layer's line as design.svg draws it, and as its GIS style gives it.
void expect_lines(const Outputs& o, const MapStyle& t) {
    for (Layer l : {Layer::built, Layer::tree, Layer::loops}) {
        const LineStyle& line = t.line(l);
        std::string dash;
        for (double v : line.dash) dash += (dash.empty() ? "" : " ") + printed("%.1f", v);
        const std::string svg = "<g stroke=\"" + line.colour.short_hex() + "\" stroke-width=\"" + printed("%.2f", line.width.at(1)) +
                                "\"" + (dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"") + ">";
        EXPECT_NE(o.svg.find(svg), std::string::npos) << t.of(l).name << ": " << svg;
        const std::string gis = style_of(o.styles, t.of(l).name);
        const std::string width = printed("%g", line.width.at(1));
        EXPECT_NE(gis.find("<CssParameter name=\"stroke\">" + line.colour.hex() + "</CssParameter>"), std::string::npos)
            << t.of(l).name;
        EXPECT_NE(gis.find(std::string("<CssParameter name=\"stroke-width\">") + width + "</CssParameter>"), std::string::npos)
            << t.of(l).name;
        const json& page = o.page["style"]["lines"][t.of(l).name];
        EXPECT_EQ(page["colour"], line.colour.css()) << t.of(l).name;
        EXPECT_EQ(page["width"][1], line.width.per_k) << t.of(l).name;
        EXPECT_EQ(page["dash"], json(line.dash)) << t.of(l).name;
    }
    EXPECT_NE(o.svg.find("<g stroke=\"" + t.casing.short_hex() + "\""), std::string::npos) << "the routes' casing";
    EXPECT_NE(style_of(o.styles, t.of(Layer::points).name).find(t.points.hub.hex()), std::string::npos);
}

// Each output names the layers as the table does: design.gpkg's tables, network.geojson's
// "layer" (with the table's older "stage" beside it), the page's links and layers, the legends.
void expect_names(const Outputs& o, const MapStyle& t) {
    std::set<std::string> gpkg, geo, page_links;
    for (Layer l : {Layer::points, Layer::built, Layer::tree, Layer::loops, Layer::routes, Layer::unrouted_demands})
        gpkg.insert(t.of(l).name);
    EXPECT_EQ(o.gpkg_layers, gpkg);
    std::map<std::string, std::string> stage_of;
    for (const LayerName& n : t.layers)
        if (n.stage) stage_of[n.name] = n.stage;
    const json features = json::parse(o.geojson)["features"];
    for (const json& f : features) {
        const std::string layer = f["properties"]["layer"];
        geo.insert(layer);
        EXPECT_EQ(f["properties"]["stage"], stage_of[layer]) << layer;
    }
    EXPECT_EQ(geo, (std::set<std::string>{t.of(Layer::points).name, t.of(Layer::built).name, t.of(Layer::tree).name,
                                          t.of(Layer::loops).name, t.of(Layer::routes).name}));
    for (const auto& [k, v] : o.page["links"].items()) page_links.insert(k);
    EXPECT_EQ(page_links, (std::set<std::string>{t.of(Layer::built).name, t.of(Layer::tree).name, t.of(Layer::loops).name}));
    // The page's layers: the table's, with its own weak spots above the routes (no trenches off
    // the roads).
    std::vector<const LayerName*> page;
    for (const LayerName& n : t.layers) {
        page.push_back(&n);
        if (n.layer == Layer::routes) page.push_back(&t.of(Layer::weak_spots));
    }
    ASSERT_EQ(o.page["style"]["layers"].size(), page.size());
    for (size_t i = 0; i < page.size(); ++i) {
        EXPECT_EQ(o.page["style"]["layers"][i]["name"], page[i]->name);
        EXPECT_EQ(o.page["style"]["layers"][i]["label"], page[i]->label);
    }
    for (Layer l : {Layer::built, Layer::tree, Layer::loops, Layer::routes, Layer::hubs})
        EXPECT_NE(o.svg.find(std::string(">") + t.of(l).label), std::string::npos) << "the SVG legend lacks " << t.of(l).label;
}

TEST(StyleTable, EveryOutputCarriesIt) {
    Scratch s;
    const Outputs o = write_all(s);
    expect_lines(o, map_style());
    expect_names(o, map_style());
    // Every colour drawn is one of the table's.
    MapStyle copy = map_style();
    std::set<Rgb> table;
    for (const Colour* c : colours_of(copy)) table.insert({c->r, c->g, c->b});
    for (const auto& [what, text] : {std::pair{"design.svg", &o.svg}, {"crowded design.svg", &o.crowded_svg},
                                     {"design.gpkg's styles", &o.styles}})
        for (const Rgb& c : colours_in(*text))
            EXPECT_TRUE(table.count(c)) << what << " draws a colour not in the table: " << c[0] << "," << c[1] << "," << c[2];
}

// A table changed in every colour, a width, a dash, a name and a label: each output follows, and
// none keeps a colour of the table it had.
TEST(StyleTable, EveryOutputFollowsItsChange) {
    MapStyle t = map_style();
    std::set<Rgb> changed;
    int k = 0;
    for (Colour* c : colours_of(t)) {
        *c = {1, 2, static_cast<uint8_t>(10 + k++), c->alpha};
        changed.insert({c->r, c->g, c->b});
    }
    t.built.width = {0, 5.5, 0.6};
    t.loops.dash = {9, 2};
    for (LayerName& n : t.layers)
        if (n.layer == Layer::loops) n.name = "rings", n.label = "ring links";
    Scratch s;
    const ScopedMapStyle use(t);
    const Outputs o = write_all(s);
    expect_lines(o, t);
    expect_names(o, t);
    EXPECT_EQ(o.page["style"]["points"]["hub"], t.points.hub.css());
    EXPECT_EQ(o.page["style"]["palette"]["paper"], t.palette.paper.css());
    for (const auto& [what, text] : {std::pair{"design.svg", &o.svg}, {"crowded design.svg", &o.crowded_svg},
                                     {"design.gpkg's styles", &o.styles}, {"the page's style", nullptr}}) {
        const std::string page = o.page["style"].dump();
        for (const Rgb& c : colours_in(text ? *text : page))
            EXPECT_TRUE(changed.count(c)) << what << " keeps a colour of its own: " << c[0] << "," << c[1] << "," << c[2];
    }
}

// The stages' CSV files are named as their layers: what design.gpkg and network.geojson call
// "tree", "loops" and "routes" is tree.csv, loops.csv and routes.csv, with the same rows.
TEST(StyleTable, CsvFilesAreNamedAsTheLayers) {
    Scratch s;
    const Outcome r = netplan_test::netplan("design " + q(fs::path(NETPLAN_FIXTURE)) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    netplan::setup_gdal();  // this test may run alone, before any writer has set GDAL up
    GDALDatasetUniquePtr ds(GDALDataset::Open((s / "out" / "design.gpkg").c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds);
    for (Layer l : {Layer::tree, Layer::loops, Layer::routes}) {
        const std::string name = map_style().of(l).name;
        const std::string csv = read(s / "out" / (name + ".csv"));
        ASSERT_FALSE(csv.empty()) << name << ".csv";
        OGRLayer* layer = ds->GetLayerByName(name.c_str());
        ASSERT_TRUE(layer) << name;
        EXPECT_EQ(layer->GetFeatureCount(), std::count(csv.begin(), csv.end(), '\n') - 1) << name;
    }
}

}  // namespace
