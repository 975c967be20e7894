// design.gpkg's spatial indexes are packed, not inserted: each must be an R*Tree that SQLite
// checks as sound, that finds exactly the features a window holds, and that SQLite and GDAL keep
// up to date afterwards through the GeoPackage's triggers.
#include "reports/gpkg_rtree.h"
#include "support.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <set>

namespace {

using namespace netplan_test;

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    ~Db() { sqlite3_close(db); }
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << ": " << sql; }
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << ": " << sql;
        while (s && sqlite3_step(s) == SQLITE_ROW)
            out.push_back(sqlite3_column_text(s, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "");
        sqlite3_finalize(s);
        return out;
    }
    std::string one(const std::string& sql) {
        const auto c = column(sql);
        return c.empty() ? "" : c[0];
    }
};

// Boxes on a 1/64 grid (exact in single precision, so the tree's boxes are the given ones): every
// window finds by the tree what a scan of the boxes finds, from a root that is a leaf to a tree
// of three levels, and SQLite then deletes and inserts in it as in its own.
TEST(GpkgIndex, PackedTreeFindsWhatAScanFindsAndStaysSQLitesOwn) {
    for (const int n : {1, 7, 51, 52, 5000}) {
        Db d(":memory:");
        d.exec("CREATE VIRTUAL TABLE r USING rtree(id, minx, maxx, miny, maxy)");
        std::mt19937 rng(n);
        std::uniform_int_distribution<int> at(-64 * 180, 64 * 180), size(0, 64);
        netplan::Boxes b;
        for (int i = 0; i < n; ++i) {
            const double x = at(rng) / 64.0, y = at(rng) / 128.0;
            b.add(10 + 3 * i, x, x + size(rng) / 64.0, y, y + size(rng) / 64.0);
        }
        netplan::fill_rtree(d.db, "r", b);
        EXPECT_EQ(d.one("SELECT rtreecheck('r')"), "ok") << n;
        EXPECT_EQ(d.one("SELECT count(*) FROM r"), std::to_string(n));
        for (int q = 0; q < 50; ++q) {
            const double x0 = at(rng) / 64.0, y0 = at(rng) / 128.0, x1 = x0 + 20, y1 = y0 + 10;
            std::set<std::string> scan;
            for (size_t i = 0; i < b.size(); ++i)
                if (b.minx[i] <= x1 && b.maxx[i] >= x0 && b.miny[i] <= y1 && b.maxy[i] >= y0) scan.insert(std::to_string(b.id[i]));
            const auto found = d.column("SELECT id FROM r WHERE minx <= " + std::to_string(x1) + " AND maxx >= " +
                                        std::to_string(x0) + " AND miny <= " + std::to_string(y1) + " AND maxy >= " +
                                        std::to_string(y0));
            EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), scan) << n;
        }
        d.exec("DELETE FROM r WHERE id % 2 = 0");
        d.exec("INSERT INTO r VALUES (1, 0, 1, 0, 1), (3, -5, -4, 2, 3)");
        EXPECT_EQ(d.one("SELECT rtreecheck('r')"), "ok") << n;
    }
}

// The whole file: every layer with geometry has GDAL's index (its extension row and triggers)
// holding each feature's box, sound, and GDAL's spatial filter finds through it what a scan finds;
// a feature added later goes into the index by the triggers.
TEST(GpkgIndex, EachLayerHasASoundCompleteSpatialIndex) {
    Scratch s;
    const Outcome r = netplan_test::netplan("design " + q(fs::path(NETPLAN_EXAMPLE)) + " --out " + q(s / "out") + " --outputs design.gpkg");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string file = (s / "out" / "design.gpkg").string();
    {
        Db d(file);
        const auto layers = d.column("SELECT table_name FROM gpkg_geometry_columns ORDER BY table_name");
        EXPECT_EQ(std::set<std::string>(layers.begin(), layers.end()),
                  (std::set<std::string>{"built", "loops", "points", "routes", "tree", "unrouted_demands"}));
        for (const std::string& t : layers) {
            const std::string rt = "rtree_" + t + "_geom";
            EXPECT_EQ(d.one("SELECT count(*) FROM gpkg_extensions WHERE table_name = '" + t + "' AND extension_name = 'gpkg_rtree_index'"), "1") << t;
            EXPECT_EQ(d.one("SELECT rtreecheck('" + rt + "')"), "ok") << t;
            EXPECT_EQ(d.one("SELECT count(*) FROM " + rt), d.one("SELECT count(*) FROM \"" + t + "\" WHERE geom IS NOT NULL")) << t;
            EXPECT_EQ(d.one("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE '" + rt + "%'"), "6") << t;
        }
        EXPECT_GT(std::stoi(d.one("SELECT count(*) FROM rtree_points_geom")), 51);  // more than one node
        EXPECT_EQ(d.one("PRAGMA integrity_check"), "ok");
    }
    // GDAL's GeoPackage validator (python3-gdal) has nothing to say.
    const fs::path validator = "/usr/lib/python3/dist-packages/osgeo_utils/samples/validate_gpkg.py";
    ASSERT_TRUE(fs::exists(validator));
    const Outcome v = shell("python3 " + q(validator) + " " + q(file));
    EXPECT_EQ(v.status, 0) << v.output;
    EXPECT_EQ(v.output, "");
    GDALAllRegister();
    GDALDatasetUniquePtr ds(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
    ASSERT_TRUE(ds);
    OGRLayer* pts = ds->GetLayerByName("points");
    ASSERT_TRUE(pts);
    OGREnvelope all;
    ASSERT_EQ(pts->GetExtent(&all), OGRERR_NONE);
    const double x0 = all.MinX + (all.MaxX - all.MinX) * 0.3, x1 = all.MinX + (all.MaxX - all.MinX) * 0.6;
    const double y0 = all.MinY + (all.MaxY - all.MinY) * 0.2, y1 = all.MinY + (all.MaxY - all.MinY) * 0.7;
    std::set<GIntBig> scan, filtered;
    for (auto& f : *pts) {
        const OGRPoint* p = f->GetGeometryRef()->toPoint();
        if (p->getX() >= x0 && p->getX() <= x1 && p->getY() >= y0 && p->getY() <= y1) scan.insert(f->GetFID());
    }
    pts->SetSpatialFilterRect(x0, y0, x1, y1);
    for (auto& f : *pts) filtered.insert(f->GetFID());
    EXPECT_FALSE(scan.empty());
    EXPECT_EQ(filtered, scan);
    pts->SetSpatialFilter(nullptr);
    OGRFeature added(pts->GetLayerDefn());
    OGRPoint far(170.5, -40.5);
    added.SetGeometry(&far);
    ASSERT_EQ(pts->CreateFeature(&added), OGRERR_NONE);
    ds.reset();
    Db d(file);
    EXPECT_EQ(d.one("SELECT count(*) FROM rtree_points_geom WHERE minx <= 170.6 AND maxx >= 170.4"), "1");
    EXPECT_EQ(d.one("SELECT rtreecheck('rtree_points_geom')"), "ok");
}

}  // namespace
