#include "inputs/gis/ogr_fields.h"

#include "inputs/input_error.h"
#include "inputs/rules.h"
#include "inputs/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <strings.h>

namespace netplan {

namespace {

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

// An SQLite identifier, quoted.
std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The shortest text that reads back as v; whole: in digits (an SQLite integer, below 2^63).
std::string shortest(double v, bool whole = false) {
    char b[32];
    auto [p, ec] = whole ? std::to_chars(b, b + sizeof b, v, std::chars_format::fixed) : std::to_chars(b, b + sizeof b, v);
    return std::string(b, ec == std::errc() ? p : b);
}

}  // namespace

// A value as the feature stores it.
struct FeatureFields::Value {
    enum Kind { null, integer, real, text, binary, text_with_nul } kind = null;
    std::string written;  // integer and text: as stored; real: its shortest form
    double number = 0.0;  // integer and real
    // As the input rules read it.
    rules::Value rule_value() const {
        switch (kind) {
        case integer:
            // Stored integers are below 2^63; as digits when GDAL gave them so (not a GeoPackage's).
            return std::fabs(number) < 9.2e18 ? rules::Value::of_integer(static_cast<std::int64_t>(number))
                                              : rules::Value::of_real(number);
        case real: return rules::Value::of_real(number);
        case text: return rules::Value::of_text(written);
        case binary: return rules::Value::of(rules::Value::binary);
        case text_with_nul: return rules::Value::of(rules::Value::text_with_nul);
        default: return {};
        }
    }
};

// For a GeoPackage: SELECT the feature id, the geometry and, for each attribute k read, its
// storage class as netplan_kind_k (i, r, t, z for text holding a NUL, b, n), its number as
// netplan_number_k (an integer's or a real's, as a real: a real's text would be SQLite's, rounded
// to 15 digits) and its text as netplan_text_k (a text's only). No column is ever null, so that
// GDAL types each by its first row: text, real, text.
struct FeatureFields::Stored {
    GDALDataset* ds = nullptr;
    OGRLayer* layer = nullptr;
    struct Columns {
        int kind = -1, number = -1, text = -1;
    };
    std::vector<Columns> of;  // per attribute
    ~Stored() {
        if (layer) ds->ReleaseResultSet(layer);
    }
};

FeatureFields::FeatureFields(const GisLayer& l, std::initializer_list<Attribute> attrs)
    : l_(l), attrs_(attrs), index_(attrs.size(), -1) {
    OGRFeatureDefn* defn = l.layer->GetLayerDefn();
    std::vector<bool> used(defn->GetFieldCount(), false);
    for (size_t a = 0; a < attrs_.size(); ++a) {
        const std::string name = attrs_[a].name();
        for (int i = 0; i < defn->GetFieldCount() && index_[a] < 0; ++i) {
            const std::string f = trimmed(defn->GetFieldDefn(i)->GetNameRef());
            if (strcasecmp(f.c_str(), name.c_str()) == 0 ||
                (name.size() > 10 && strcasecmp(f.c_str(), name.substr(0, 10).c_str()) == 0)) {
                index_[a] = i;
                used[i] = true;
            }
        }
        const bool fid = attrs_[a].or_fid && *l.layer->GetFIDColumn() != '\0';
        if (attrs_[a].required && index_[a] < 0 && !fid)
            missing(a, attrs_[a].or_fid ? "; allowed: an attribute " + name + ", or feature ids in a column of "
                                          "their own, as a GeoPackage has" : "");
    }
    for (int i = 0; i < defn->GetFieldCount(); ++i)
        if (!used[i]) ignored_.push_back(defn->GetFieldDefn(i)->GetNameRef());
    gpkg_ = l.dataset && std::string(l.dataset->GetDriverName()) == "GPKG";
    unread_.assign(attrs_.size(), false);
}

FeatureFields::~FeatureFields() = default;

OGRLayer& FeatureFields::source() {
    if (!gpkg_) return *l_.layer;
    if (stored_) return *stored_->layer;
    const std::string fid = l_.layer->GetFIDColumn(), geom = l_.layer->GetGeometryColumn();
    std::string sql = "SELECT " + (fid.empty() ? std::string("*") : quoted(fid)) + (geom.empty() || fid.empty() ? "" : ", " + quoted(geom));
    OGRFeatureDefn* defn = l_.layer->GetLayerDefn();
    for (size_t a = 0; a < attrs_.size(); ++a) {
        if (index_[a] < 0 || unread_[a]) continue;
        const std::string c = quoted(defn->GetFieldDefn(index_[a])->GetNameRef()), k = std::to_string(a);
        sql += ", CASE typeof(" + c + ") WHEN 'integer' THEN 'i' WHEN 'real' THEN 'r' WHEN 'null' THEN 'n' WHEN 'blob' "
               "THEN 'b' ELSE iif(instr(CAST(" + c + " AS BLOB), X'00') > 0, 'z', 't') END AS netplan_kind_" + k +
               ", CASE WHEN typeof(" + c + ") IN ('integer', 'real') THEN CAST(" + c + " AS REAL) ELSE 0.0 END AS "
               "netplan_number_" + k + ", CASE typeof(" + c + ") WHEN 'text' THEN " + c + " ELSE '' END AS netplan_text_" + k;
    }
    sql += " FROM " + quoted(l_.layer->GetName());
    stored_ = std::make_unique<Stored>();
    stored_->ds = l_.dataset;
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    stored_->layer = l_.dataset->ExecuteSQL(sql.c_str(), nullptr, nullptr);
    CPLPopErrorHandler();
    if (!stored_->layer)
        throw InputError(l_.file, 0, 0, "layer '" + l_.name() + "' cannot be read (GDAL: " + CPLGetLastErrorMsg() + ")");
    OGRFeatureDefn* got = stored_->layer->GetLayerDefn();
    stored_->of.resize(attrs_.size());
    for (size_t a = 0; a < attrs_.size(); ++a) {
        if (index_[a] < 0 || unread_[a]) continue;
        const std::string k = std::to_string(a);
        stored_->of[a] = {got->GetFieldIndex(("netplan_kind_" + k).c_str()),
                          got->GetFieldIndex(("netplan_number_" + k).c_str()),
                          got->GetFieldIndex(("netplan_text_" + k).c_str())};
    }
    return *stored_->layer;
}

std::string FeatureFields::expected() const {
    std::string e;
    for (const Attribute& a : attrs_) e += std::string(e.empty() ? "" : ",") + a.name() + (a.required ? "" : "?");
    return e;
}

void FeatureFields::missing(size_t a, const std::string& also) const {
    throw InputError(l_.file, 0, 0, "layer '" + l_.name() + "': missing attribute '" + attrs_[a].name() +
                                        "' (the attributes are " + expected() + ")" + also);
}

FeatureFields::Value FeatureFields::value(size_t a) const {
    Value v;
    if (stored_) {
        const Stored::Columns& c = stored_->of[a];
        switch (f_->GetFieldAsString(c.kind)[0]) {
        case 'i': v.kind = Value::integer; break;
        case 'r': v.kind = Value::real; break;
        case 't': v.kind = Value::text; break;
        case 'z': v.kind = Value::text_with_nul; break;
        case 'b': v.kind = Value::binary; break;
        default: return v;
        }
        if (v.kind == Value::integer || v.kind == Value::real) {
            v.number = f_->GetFieldAsDouble(c.number);
            v.written = shortest(v.number, v.kind == Value::integer);
        } else if (v.kind != Value::binary) {
            v.written = f_->GetFieldAsString(c.text);
        }
        return v;
    }
    const int i = index_[a];
    if (!f_->IsFieldSetAndNotNull(i)) return v;
    const OGRFieldType t = f_->GetFieldDefnRef(i)->GetType();
    if (t == OFTReal) {
        v.kind = Value::real;
        v.number = f_->GetFieldAsDouble(i);
        v.written = shortest(v.number);
        return v;
    }
    v.kind = t == OFTInteger || t == OFTInteger64 ? Value::integer : t == OFTBinary ? Value::binary : Value::text;
    if (v.kind == Value::integer) v.number = static_cast<double>(f_->GetFieldAsInteger64(i));
    if (v.kind != Value::binary) v.written = f_->GetFieldAsString(i);
    return v;
}

std::string FeatureFields::place() const {
    return "layer '" + l_.name() + "', feature " + std::to_string(f_ ? f_->GetFID() : -1);
}

void FeatureFields::fail(const std::string& what) const { throw InputError(l_.file, 0, 0, place() + ": " + what); }

void FeatureFields::fail_repeated(size_t a, const std::string& first) const {
    fail(rules::repeated(value(a).rule_value(), first));
}

template <class T>
T FeatureFields::get(size_t a) const {
    const Value v = value(a);
    T out{};
    if (auto why = rules::read(*attrs_[a].column, v.rule_value(), out)) fail(*why);
    return out;
}

int FeatureFields::whole(size_t a) const { return get<int>(a); }
double FeatureFields::number(size_t a) const { return get<double>(a); }
std::string FeatureFields::text(size_t a) const { return get<std::string>(a); }

}  // namespace netplan
