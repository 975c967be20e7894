// svg_doc.h -- an SVG document written element by element, numbers in fixed notation: held in
// memory, or streamed to its file as it is made.
#pragma once

#include "base/out_stream.h"
#include "maps/xml_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace netplan {

// printf into a std::string (for attribute lists; text content goes through xml_text).
inline std::string fmt(const char* f, ...) {
    va_list ap, again;
    va_start(ap, f);
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, f, ap);
    va_end(ap);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0) std::vsnprintf(s.data(), s.size() + 1, f, again);
    va_end(again);
    return s;
}

class SvgDoc {
public:
    SvgDoc() = default;
    // Every element goes to `out` as it is added; str() is then empty.
    explicit SvgDoc(OutStream& out) : out_(&out) {}
    void add(const std::string& s) {
        if (out_) *out_ << s << '\n';
        else text_ += s, text_ += '\n';
    }
    void append(const SvgDoc& o) {
        if (out_) *out_ << o.text_;
        else text_ += o.text_;
    }
    void line(double x1, double y1, double x2, double y2, const std::string& style = "") {
        add(fmt("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"%s%s/>", x1, y1, x2, y2,
                style.empty() ? "" : " ", style.c_str()));
    }
    // x0,y0 x1,y1 ...: a line through the vertices, in order.
    void polyline(const std::vector<double>& x, const std::vector<double>& y) {
        std::string pts;
        for (size_t i = 0; i < x.size(); ++i) pts += fmt(i ? " %.1f,%.1f" : "%.1f,%.1f", x[i], y[i]);
        add("<polyline points=\"" + pts + "\"/>");
    }
    void text(double x, double y, const std::string& s, const std::string& attrs = "") {
        add(fmt("<text x=\"%.1f\" y=\"%.1f\"%s%s>", x, y, attrs.empty() ? "" : " ", attrs.c_str()) +
            xml_text(s) + "</text>");
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    OutStream* out_ = nullptr;
};

}  // namespace netplan
