// ogr_fields.h -- the attributes of one layer's features, read by the value each feature stores and
// checked as the CSV fields are, with the layer and the feature id in every message.
#pragma once

#include "inputs/gis/ogr_layers.h"
#include "inputs/rules.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace netplan {

// A column of the input rules read as an attribute.
struct Attribute {
    const rules::Column* column;
    bool required;
    bool or_fid = false;  // required, unless the layer's feature ids have a column of their own
    const char* name() const { return column->name; }
};

class FeatureFields {
public:
    // Finds each attribute by name, ignoring case and surrounding spaces; a name cut at 10
    // characters (as Shapefiles keep them) also matches. Throws InputError naming the missing
    // required attribute (one or_fid, only when the layer's feature ids have no column of their
    // own: a GeoPackage's do). The layer's other attributes are ignored, and listed by ignored().
    FeatureFields(const GisLayer& l, std::initializer_list<Attribute> attrs);
    ~FeatureFields();

    // The layer to read the features from: the layer itself or, in a GeoPackage, a query of its
    // table that gives each attribute read as stored (SQLite keeps any value in any column: text
    // or a real in an INTEGER column, which GDAL would give as the column's type). Made at the
    // first call; unread() attributes are left out of it.
    OGRLayer& source();
    void unread(size_t a) { unread_[a] = true; }  // found, but not read: no warning, no query

    bool has(size_t a) const { return index_[a] >= 0; }
    void at(const OGRFeature& f) { f_ = &f; }  // the feature the reads below look at

    // Attribute a of the feature, read and checked by its column's rule.
    int whole(size_t a) const;
    double number(size_t a) const;
    std::string text(size_t a) const;  // "" when null

    // "FILE: layer 'L', feature N: " + what
    [[noreturn]] void fail(const std::string& what) const;
    // The message of rules::repeated for attribute a's value.
    [[noreturn]] void fail_repeated(size_t a, const std::string& first) const;
    // "FILE: layer 'L': missing attribute 'A' (the attributes are ...)" + also
    [[noreturn]] void missing(size_t a, const std::string& also = "") const;
    std::string place() const;  // "layer 'L', feature N"
    long long fid() const { return f_->GetFID(); }
    // The layer's attributes that no Attribute names, in the layer's order.
    const std::vector<std::string>& ignored() const { return ignored_; }
    std::string expected() const;  // "id,sup,taille,name?" (? marks an optional one)

private:
    struct Value;
    Value value(size_t a) const;
    template <class T>
    T get(size_t a) const;

    const GisLayer& l_;
    std::vector<Attribute> attrs_;
    std::vector<int> index_;  // in the layer's fields; -1 when absent
    std::vector<std::string> ignored_;
    std::vector<bool> unread_;
    bool gpkg_ = false;
    struct Stored;
    std::unique_ptr<Stored> stored_;  // the GeoPackage query; null for other formats
    const OGRFeature* f_ = nullptr;
};

}  // namespace netplan
