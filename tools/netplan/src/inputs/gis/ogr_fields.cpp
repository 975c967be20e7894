#include "inputs/gis/ogr_fields.h"

#include "inputs/fields.h"
#include "inputs/input_error.h"
#include "inputs/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <strings.h>

namespace netplan {

namespace {
constexpr const char* kWhole = "a whole number, -2147483648 to 2147483647";
}  // namespace

FeatureFields::FeatureFields(const GisLayer& l, std::initializer_list<Attribute> attrs)
    : l_(l), attrs_(attrs), index_(attrs.size(), -1) {
    OGRFeatureDefn* defn = l.layer->GetLayerDefn();
    std::string expected;
    for (const Attribute& a : attrs_) expected += std::string(expected.empty() ? "" : ",") + a.name + (a.required ? "" : "?");
    for (size_t a = 0; a < attrs_.size(); ++a) {
        const std::string name = attrs_[a].name;
        for (int i = 0; i < defn->GetFieldCount() && index_[a] < 0; ++i) {
            std::string f = defn->GetFieldDefn(i)->GetNameRef();
            f.erase(0, f.find_first_not_of(" \t"));
            f.erase(f.find_last_not_of(" \t") + 1);
            if (strcasecmp(f.c_str(), name.c_str()) == 0 ||
                (name.size() > 10 && strcasecmp(f.c_str(), name.substr(0, 10).c_str()) == 0))
                index_[a] = i;
        }
        if (attrs_[a].required && index_[a] < 0)
            throw InputError(l_.file, 0, 0, "layer '" + l_.name() + "': missing attribute '" + name +
                                                "' (the attributes are " + expected + ")");
    }
}

std::string FeatureFields::place() const {
    return "layer '" + l_.name() + "', feature " + std::to_string(f_ ? f_->GetFID() : -1);
}

void FeatureFields::fail(const std::string& what) const { throw InputError(l_.file, 0, 0, place() + ": " + what); }

void FeatureFields::fail(size_t a, const std::string& why) const {
    fail(std::string(attrs_[a].name) + " '" + f_->GetFieldAsString(index_[a]) + "' " + why);
}

int FeatureFields::int32(size_t a) const {
    const int i = index_[a];
    if (!f_->IsFieldSetAndNotNull(i)) fail(std::string(attrs_[a].name) + " is empty, expected a whole number");
    const OGRFieldType t = f_->GetFieldDefnRef(i)->GetType();
    if (t == OFTInteger || t == OFTInteger64 || t == OFTReal) {
        const double v = t == OFTReal ? f_->GetFieldAsDouble(i) : static_cast<double>(f_->GetFieldAsInteger64(i));
        if (!std::isfinite(v) || v != std::trunc(v)) fail(a, std::string("is not a whole number (allowed: ") + kWhole + ")");
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            fail(a, std::string("is outside the 32-bit range (allowed: ") + kWhole + ")");
        return static_cast<int>(v);
    }
    int v = 0;
    if (auto e = parse_int32(f_->GetFieldAsString(i), v)) fail(a, e->why + " (allowed: " + kWhole + ")");
    return v;
}

double FeatureFields::finite(size_t a) const {
    const int i = index_[a];
    if (!f_->IsFieldSetAndNotNull(i)) fail(std::string(attrs_[a].name) + " is empty, expected a number");
    const OGRFieldType t = f_->GetFieldDefnRef(i)->GetType();
    if (t == OFTInteger || t == OFTInteger64) return static_cast<double>(f_->GetFieldAsInteger64(i));
    if (t == OFTReal) {
        const double v = f_->GetFieldAsDouble(i);
        if (std::isnan(v)) fail(a, "is NaN, expected a finite number");
        if (std::isinf(v)) fail(a, "is infinite, expected a finite number");
        return v;
    }
    double v = 0;
    if (auto e = parse_finite(f_->GetFieldAsString(i), v)) fail(a, e->why);
    return v;
}

double FeatureFields::number(size_t a) const {
    const int i = index_[a];
    if (!f_->IsFieldSetAndNotNull(i)) fail(std::string(attrs_[a].name) + " is empty, expected a number");
    const OGRFieldType t = f_->GetFieldDefnRef(i)->GetType();
    if (t == OFTInteger || t == OFTInteger64) return static_cast<double>(f_->GetFieldAsInteger64(i));
    if (t == OFTReal) return f_->GetFieldAsDouble(i);
    double v = 0;
    if (auto e = parse_finite(f_->GetFieldAsString(i), v)) {
        // NaN and infinities are numbers here: the caller's rule refuses them with what is allowed.
        const std::string s = f_->GetFieldAsString(i);
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size()) fail(a, e->why);
    }
    return v;
}

std::string FeatureFields::text(size_t a) const {
    const int i = index_[a];
    if (!f_->IsFieldSetAndNotNull(i)) return "";
    std::string t = f_->GetFieldAsString(i);
    if (!is_utf8(t)) fail(std::string(attrs_[a].name) + " is not valid UTF-8");
    return t;
}

}  // namespace netplan
