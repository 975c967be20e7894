// design.gpkg against the CSV outputs of the same run; `netplan candidates` and `design
// --candidates`; the bundled example as a GeoPackage and from its points alone.
#include "geodesy/geodesic.h"
#include "gis_fixtures.h"
#include "support.h"

#include <cpl_minixml.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <set>
#include <limits>

namespace {

using namespace netplan_test;
using nlohmann::json;

const fs::path kFixture = NETPLAN_FIXTURE;
const fs::path kExample = NETPLAN_EXAMPLE;

Outcome run_netplan(const std::string& args) { return netplan_test::netplan(args); }

GDALDatasetUniquePtr open(const fs::path& f) {
    GDALAllRegister();
    return GDALDatasetUniquePtr(GDALDataset::Open(f.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// A layer's features as CSV text in the order of `columns` (reals in their shortest form).
std::string as_csv(OGRLayer* l, const std::vector<std::string>& columns) {
    std::string out;
    for (size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + columns[c];
    out += "\n";
    l->ResetReading();
    while (OGRFeatureUniquePtr f{l->GetNextFeature()}) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int i = f->GetFieldIndex(columns[c].c_str());
            std::string v = "?";
            if (i >= 0) {
                char b[32];
                if (f->GetFieldDefnRef(i)->GetType() == OFTReal) {
                    auto [p, ec] = std::to_chars(b, b + sizeof b, f->GetFieldAsDouble(i));
                    v.assign(b, p);
                } else {
                    v = f->GetFieldAsString(i);
                }
            }
            out += (c ? "," : "") + v;
        }
        out += "\n";
    }
    return out;
}

TEST(DesignGpkg, HoldsTheCsvOutputsStyled) {
    Scratch s;
    ASSERT_EQ(run_netplan("design " + q(kFixture) + " --out " + q(s / "out")).status, 0);
    auto ds = open(s / "out" / "design.gpkg");
    ASSERT_TRUE(ds);
    const std::vector<std::string> link = {"id1", "id2", "cost", "length_m"};
    EXPECT_EQ(as_csv(ds->GetLayerByName("tree"), link), read(s / "out" / "tree.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("loops"), link), read(s / "out" / "loops.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("routes"), {"point", "predecessor", "cost", "length_m"}),
              read(s / "out" / "routes.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("built"), link), "id1,id2,cost,length_m\n1,2,1,9070.805\n");
    EXPECT_EQ(as_csv(ds->GetLayerByName("points"), {"id", "sup", "taille", "hub", "on_loop"}),
              "id,sup,taille,hub,on_loop\n1,1,1000,1,1\n2,0,200,0,1\n3,0,300,0,1\n4,0,150,0,1\n"
              "5,0,100,0,1\n6,0,60,0,1\n7,0,10,0,0\n");
    EXPECT_EQ(as_csv(ds->GetLayerByName("unrouted_demands"), {"origin", "destination", "reason"}),
              "origin,destination,reason\n3,3,same_point\n7,1,no_path\n");

    for (const char* name : {"points", "built", "tree", "loops", "routes", "unrouted_demands"}) {
        OGRLayer* l = ds->GetLayerByName(name);
        ASSERT_TRUE(l) << name;
        ASSERT_TRUE(l->GetSpatialRef()) << name;
        EXPECT_STREQ(l->GetSpatialRef()->GetAuthorityCode(nullptr), "4326") << name;
    }
    // Geometries: point 4 where points.csv puts it; a route row drawn from its predecessor.
    OGRLayer* pts = ds->GetLayerByName("points");
    pts->SetAttributeFilter("id = 4");
    OGRFeatureUniquePtr p4{pts->GetNextFeature()};
    ASSERT_TRUE(p4);
    EXPECT_EQ(p4->GetGeometryRef()->toPoint()->getX(), 8.25);
    EXPECT_EQ(p4->GetGeometryRef()->toPoint()->getY(), 49.98);
    OGRLayer* routes = ds->GetLayerByName("routes");
    routes->ResetReading();
    OGRFeatureUniquePtr r1{routes->GetNextFeature()};  // 1,6: from point 6 (8.05, 49.90) to 1
    const OGRLineString* line = r1->GetGeometryRef()->toLineString();
    EXPECT_EQ(line->getX(0), 8.05);
    EXPECT_EQ(line->getX(1), 8.00);

    // One default style per layer, in QGIS's table, as well-formed QML and SLD.
    OGRLayer* st = ds->GetLayerByName("layer_styles");
    ASSERT_TRUE(st);
    std::set<std::string> styled;
    while (OGRFeatureUniquePtr f{st->GetNextFeature()}) {
        styled.insert(f->GetFieldAsString("f_table_name"));
        EXPECT_EQ(f->GetFieldAsInteger("useAsDefault"), 1);
        EXPECT_STREQ(f->GetFieldAsString("f_geometry_column"), "geom");
        for (const char* doc : {"styleQML", "styleSLD"}) {
            CPLXMLNode* x = CPLParseXMLString(f->GetFieldAsString(doc));
            EXPECT_TRUE(x) << f->GetFieldAsString("f_table_name") << " " << doc;
            CPLDestroyXMLNode(x);
        }
    }
    EXPECT_EQ(styled, (std::set<std::string>{"points", "built", "tree", "loops", "routes", "unrouted_demands"}));
    EXPECT_STREQ(ds->GetLayerByName("tree")->GetGeometryColumn(), "geom");

    // Without coordinates: the same layers, null geometries, no length.
    const fs::path flat = s.fixture_copy("flat");
    write(flat / "points.csv", "id,sup,taille\n1,1,1000\n2,0,200\n3,0,300\n4,0,150\n5,0,100\n6,0,60\n7,0,10\n");
    ASSERT_EQ(run_netplan("design " + q(flat) + " --out " + q(s / "flat_out")).status, 0);
    auto plain = open(s / "flat_out" / "design.gpkg");
    OGRLayer* tree = plain->GetLayerByName("tree");
    EXPECT_EQ(tree->GetFeatureCount(), 4);
    EXPECT_LT(tree->GetLayerDefn()->GetFieldIndex("length_m"), 0);
    tree->ResetReading();
    OGRFeatureUniquePtr t1{tree->GetNextFeature()};
    EXPECT_EQ(t1->GetGeometryRef(), nullptr);
}

// `netplan candidates` writes a links.csv that designs as `design --candidates` does in one go;
// the input's built links come first and stay built, and no candidate repeats them.
TEST(CandidatesCommand, WritesALinksFileThatDesignsAsInOneGo) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    write(in / "links.csv", "id1,id2,cost,built\n1,2,1,1\n");
    Outcome r = run_netplan("candidates " + q(in) + " --out " + q(s / "links.csv") + " --neighbours 3 --cost-fixed 1");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string links = read(s / "links.csv");
    EXPECT_EQ(links.substr(0, links.find('\n', 19) + 1), "id1,id2,cost,built\n1,2,1,1\n");
    EXPECT_EQ(links.find("\n1,2,", 20), std::string::npos);
    EXPECT_EQ(links.find("\n2,1,"), std::string::npos);

    ASSERT_EQ(run_netplan("design " + q(in) + " --candidates --neighbours 3 --cost-fixed 1 --out " + q(s / "one_go")).status, 0);
    fs::copy_file(s / "links.csv", in / "links.csv", fs::copy_options::overwrite_existing);
    ASSERT_EQ(run_netplan("design " + q(in) + " --out " + q(s / "two_steps")).status, 0);
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"})
        EXPECT_EQ(read(s / "one_go" / f), read(s / "two_steps" / f)) << f;

    // Refused: candidates given already, and points without coordinates.
    r = run_netplan("design " + q(kFixture) + " --candidates --out " + q(s / "no"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("holds 7 candidate links already"),
              std::string::npos) << r.output;
    write(in / "points.csv", "id,sup,taille\n1,1,1000\n2,0,200\n");
    r = run_netplan("candidates " + q(in) + " --out " + q(s / "no.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the points have none"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(s / "no.csv"));
    EXPECT_EQ(run_netplan("candidates " + q(in) + " --out x.csv --neighbours -1").status, 2);
    const std::string points = read(in / "points.csv");  // never written over
    r = run_netplan("candidates " + q(in) + " --out " + q(in / "points.csv"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("is the input's points file"), std::string::npos) << r.output;
    EXPECT_EQ(read(in / "points.csv"), points);
}

// The bundled example: its GeoPackage (made from its CSV by make_gpkg.sh) designs as its CSV files
// do, and from its points alone its tree is within 0.1% of the complete graph's minimum spanning
// tree (with cost = length, the tree over the candidates is that tree).
TEST(Example, GeoPackageAndCandidatesFromThePointsAlone) {
    Scratch s;
    ASSERT_EQ(std::system(("'" + (kExample / "make_gpkg.sh").string() + "' " + q(s / "gpkg") + " >/dev/null").c_str()), 0);
    ASSERT_EQ(run_netplan("design " + q(kExample) + " --stop-points 80 --out " + q(s / "csv")).status, 0);
    ASSERT_EQ(run_netplan("design " + q(s / "gpkg" / "regional.gpkg") + " --stop-points 80 --out " + q(s / "gis")).status, 0);
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"}) EXPECT_EQ(read(s / "gis" / f), read(s / "csv" / f)) << f;

    const Outcome r = run_netplan("design " + q(s / "gpkg" / "regional-points.gpkg") + " --candidates --stop-points 80 --out " +
                              q(s / "cand"));
    ASSERT_EQ(r.status, 0) << r.output;
    const json sum = json::parse(read(s / "cand" / "summary.json"));

    const Table p = read_table((kExample / "points.csv").string());
    const int n = static_cast<int>(p.rows.size());
    std::vector<double> lon(n), lat(n), best(n, std::numeric_limits<double>::infinity());
    for (int i = 0; i < n; ++i) {
        lon[i] = std::stod(p.rows[i][p.column("lon")]);
        lat[i] = std::stod(p.rows[i][p.column("lat")]);
    }
    std::vector<bool> done(n, false);
    best[0] = 0;
    double mst_km = 0;
    for (int step = 0; step < n; ++step) {
        int u = -1;
        for (int i = 0; i < n; ++i)
            if (!done[i] && (u < 0 || best[i] < best[u])) u = i;
        done[u] = true;
        mst_km += best[u] / 1000.0;
        for (int v = 0; v < n; ++v)
            if (!done[v]) best[v] = std::min(best[v], netplan::geodesic_m(lon[u], lat[u], lon[v], lat[v]));
    }
    const double tree_km = sum["lengths_km"]["tree"].get<double>();
    EXPECT_LE(std::abs(tree_km - mst_km), 0.001 * mst_km) << tree_km << " km against " << mst_km << " km";
    EXPECT_NEAR(sum["stages"]["kruskal"]["cost"].get<double>(), mst_km, 1e-6 * mst_km);
    EXPECT_EQ(sum["stages"]["kruskal"]["links"], n - 1);
}

}  // namespace
