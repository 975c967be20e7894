// ogr_fields.h -- the attributes of one layer's features, read and checked as the CSV fields are,
// with the layer and the feature id in every message.
#pragma once

#include "inputs/gis/ogr_layers.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace netplan {

struct Attribute {
    const char* name;
    bool required;
};

class FeatureFields {
public:
    // Finds each attribute by name, ignoring case and surrounding spaces; a name cut at 10
    // characters (as Shapefiles keep them) also matches. Throws InputError naming the missing required attribute. Attributes the
    // layer holds beyond these are ignored: GIS layers carry many.
    FeatureFields(const GisLayer& l, std::initializer_list<Attribute> attrs);

    bool has(size_t a) const { return index_[a] >= 0; }
    void at(const OGRFeature& f) { f_ = &f; }  // the feature the reads below look at

    int int32(size_t a) const;        // a whole number in the 32-bit range
    double finite(size_t a) const;    // a finite number
    double number(size_t a) const;    // any number, NaN and infinities too (for a rule to refuse)
    std::string text(size_t a) const; // UTF-8 text, "" when null

    // "FILE: layer 'L', feature N: " + what
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void fail(size_t a, const std::string& why) const;  // "A 'value' why"
    std::string place() const;  // "layer 'L', feature N"
    long long fid() const { return f_->GetFID(); }

private:
    const GisLayer& l_;
    std::vector<Attribute> attrs_;
    std::vector<int> index_;
    const OGRFeature* f_ = nullptr;
};

}  // namespace netplan
