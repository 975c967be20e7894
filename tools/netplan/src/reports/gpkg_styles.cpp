#include "reports/gpkg_styles.h"

#include "style/style.h"

#include <cstdio>

namespace netplan {

namespace {

// "r,g,b,a" as QML writes a colour.
std::string qml_colour(const Colour& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(static_cast<int>(c.alpha * 255 + 0.5));
}

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Each symbol layer's settings, in QGIS 3's option map and in the older prop list (QGIS reads
// whichever it knows).
std::string options(const std::vector<std::pair<std::string, std::string>>& kv) {
    std::string s = "<Option type=\"Map\">";
    for (const auto& [k, v] : kv) s += "<Option type=\"QString\" name=\"" + k + "\" value=\"" + v + "\"/>";
    s += "</Option>";
    for (const auto& [k, v] : kv) s += "<prop k=\"" + k + "\" v=\"" + v + "\"/>";
    return s;
}

// Widths are in millimetres on the map; design.svg's pixels are taken as 0.26 mm (96 dpi).
constexpr double kMmPerPx = 0.26;

// A line as a sparse map draws it (k = 1).
struct Line {
    Colour colour;
    double width_px;
    std::vector<double> dash;  // pixels, empty for solid
    explicit Line(const LineStyle& l) : colour(l.colour), width_px(l.width.at(1)), dash(l.dash) {}
};

std::string dash_text(const std::vector<double>& dash, double scale, const char* between) {
    std::string s;
    for (size_t i = 0; i < dash.size(); ++i) s += (i ? between : "") + num(dash[i] * scale);
    return s;
}

std::string qml_line_symbol(const Line& l, int name) {
    std::vector<std::pair<std::string, std::string>> kv = {
        {"line_color", qml_colour(l.colour.opaque())}, {"line_width", num(l.width_px * kMmPerPx)},  // the symbol's alpha carries the opacity
        {"line_width_unit", "MM"}, {"capstyle", "round"}, {"joinstyle", "round"},
        {"line_style", "solid"}, {"use_custom_dash", l.dash.empty() ? "0" : "1"}};
    if (!l.dash.empty()) {
        kv.push_back({"customdash", dash_text(l.dash, kMmPerPx, ";")});
        kv.push_back({"customdash_unit", "MM"});
    }
    return "<symbol type=\"line\" name=\"" + std::to_string(name) + "\" alpha=\"" + num(l.colour.alpha) +
           "\" clip_to_extent=\"1\" force_rhr=\"0\"><layer class=\"SimpleLine\" enabled=\"1\" locked=\"0\" "
           "pass=\"0\">" + options(kv) + "</layer></symbol>";
}

std::string sld_line(const Line& l) {
    std::string s = "<LineSymbolizer><Stroke><CssParameter name=\"stroke\">" + l.colour.hex() +
                    "</CssParameter><CssParameter name=\"stroke-width\">" + num(l.width_px) +
                    "</CssParameter><CssParameter name=\"stroke-opacity\">" + num(l.colour.alpha) +
                    "</CssParameter><CssParameter name=\"stroke-linecap\">round</CssParameter>";
    if (!l.dash.empty()) s += "<CssParameter name=\"stroke-dasharray\">" + dash_text(l.dash, 1, " ") + "</CssParameter>";
    return s + "</Stroke></LineSymbolizer>";
}

std::string qml_document(const std::string& renderer, int geometry_type) {
    return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
           "<qgis version=\"3.28.0\" styleCategories=\"Symbology\">" + renderer +
           "<layerGeometryType>" + std::to_string(geometry_type) + "</layerGeometryType></qgis>\n";
}

std::string sld_document(const std::string& layer, const std::string& rules) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<StyledLayerDescriptor version=\"1.0.0\" xmlns=\"http://www.opengis.net/sld\" "
           "xmlns:ogc=\"http://www.opengis.net/ogc\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><NamedLayer><Name>" + layer +
           "</Name><UserStyle><Name>" + layer + "</Name><FeatureTypeStyle>" + rules +
           "</FeatureTypeStyle></UserStyle></NamedLayer></StyledLayerDescriptor>\n";
}

LayerStyle line_style(const std::string& layer, const Line& l) {
    const std::string renderer = "<renderer-v2 type=\"singleSymbol\" symbollevels=\"0\" enableorderby=\"0\" "
                                 "forceraster=\"0\"><symbols>" + qml_line_symbol(l, 0) +
                                 "</symbols><rotation/><sizescale/></renderer-v2>";
    return {layer, qml_document(renderer, 1), sld_document(layer, "<Rule><Name>" + layer + "</Name>" + sld_line(l) + "</Rule>")};
}

// The points: four kinds by the attributes hub and on_loop, as the map's legend shows them.
struct Marker {
    const char* label;
    int hub, on_loop;
    const char* shape;  // QGIS and SLD both name them "square" and "circle"
    Colour fill, stroke;
    double size_px, stroke_px;
};

LayerStyle points_style() {
    const MapStyle& t = map_style();
    const PointStyle& p = t.points;
    std::vector<Marker> kinds;
    for (const MarkerKind& k : p.kinds)
        kinds.push_back({k.label, k.hub, k.on_loop, k.hub ? "square" : "circle",
                         k.hub ? p.hub : k.on_loop ? p.on_loop : p.off_loop, k.on_loop ? p.on_loop_ring : p.off_loop_ring,
                         k.hub ? 2 * p.hub_half.at(1) : p.gis_size, (k.hub ? p.hub_ring : p.ring).at(1)});
    std::string rules_qml, symbols, sld;
    int n = 0;
    for (const Marker& m : kinds) {
        // hub and on_loop are boolean fields: QGIS tests them as such (true = 1 does not hold).
        const std::string filter = std::string(m.hub ? "" : "NOT ") + "\"hub\" AND " + (m.on_loop ? "" : "NOT ") + "\"on_loop\"";
        std::string esc;
        for (char c : filter) esc += c == '"' ? std::string("&quot;") : std::string(1, c);
        rules_qml += "<rule key=\"k" + std::to_string(n) + "\" symbol=\"" + std::to_string(n) + "\" label=\"" +
                     m.label + "\" filter=\"" + esc + "\"/>";
        const std::vector<std::pair<std::string, std::string>> kv = {
            {"name", m.shape}, {"color", qml_colour(m.fill)}, {"outline_color", qml_colour(m.stroke)},
            {"outline_width", num(m.stroke_px * kMmPerPx)}, {"outline_width_unit", "MM"},
            {"size", num(m.size_px * kMmPerPx)}, {"size_unit", "MM"}, {"outline_style", "solid"}};
        symbols += "<symbol type=\"marker\" name=\"" + std::to_string(n) + "\" alpha=\"1\" clip_to_extent=\"1\" "
                   "force_rhr=\"0\"><layer class=\"SimpleMarker\" enabled=\"1\" locked=\"0\" pass=\"" +
                   std::to_string(m.hub) + "\">" + options(kv) + "</layer></symbol>";
        sld += "<Rule><Name>" + std::string(m.label) + "</Name><ogc:Filter><ogc:And><ogc:PropertyIsEqualTo>"
               "<ogc:PropertyName>hub</ogc:PropertyName><ogc:Literal>" + std::to_string(m.hub) +
               "</ogc:Literal></ogc:PropertyIsEqualTo><ogc:PropertyIsEqualTo><ogc:PropertyName>on_loop"
               "</ogc:PropertyName><ogc:Literal>" + std::to_string(m.on_loop) + "</ogc:Literal>"
               "</ogc:PropertyIsEqualTo></ogc:And></ogc:Filter><PointSymbolizer><Graphic><Mark>"
               "<WellKnownName>" + m.shape + "</WellKnownName><Fill><CssParameter name=\"fill\">" +
               m.fill.hex() + "</CssParameter><CssParameter name=\"fill-opacity\">" + num(m.fill.alpha) +
               "</CssParameter></Fill><Stroke><CssParameter name=\"stroke\">" + m.stroke.hex() +
               "</CssParameter><CssParameter name=\"stroke-width\">" + num(m.stroke_px) +
               "</CssParameter></Stroke></Mark><Size>" + num(m.size_px) + "</Size></Graphic></PointSymbolizer></Rule>";
        ++n;
    }
    const std::string renderer = "<renderer-v2 type=\"RuleRenderer\" symbollevels=\"1\" enableorderby=\"0\" "
                                 "forceraster=\"0\"><rules key=\"root\">" + rules_qml + "</rules><symbols>" +
                                 symbols + "</symbols></renderer-v2>";
    const std::string name = t.of(Layer::points).name;
    return {name, qml_document(renderer, 0), sld_document(name, sld)};
}

}  // namespace

std::vector<LayerStyle> design_styles(bool trenches) {
    const MapStyle& t = map_style();
    std::vector<LayerStyle> out = {points_style()};
    for (Layer l : {Layer::built, Layer::tree, Layer::loops, Layer::routes, Layer::unrouted_demands})
        out.push_back(line_style(t.of(l).name, Line(l == Layer::routes ? t.gis_routes : t.line(l))));
    if (trenches) out.push_back(line_style(t.of(Layer::trenches).name, Line(t.line(Layer::trenches))));
    return out;
}

}  // namespace netplan
