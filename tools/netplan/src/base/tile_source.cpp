#include "base/tile_source.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace netplan {
namespace {

constexpr size_t kMaxTemplate = 2000, kMaxSubdomains = 16;

bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string shown(char c) {
    if (c == '\'') return "the quote (')";
    if (c == ' ') return "a space";
    return "'" + std::string(1, c) + "'";
}

[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument("--tiles: " + why); }
[[noreturn]] void refuse_subdomains(const std::string& why) {
    throw std::invalid_argument("--tiles-subdomains: " + why);
}

// Why `label` cannot be one label of a host name; empty when it can.
std::string label_fault(std::string_view label) {
    if (label.empty()) return "an empty label (two dots in a row, or a dot at an end)";
    if (label.size() > 63) return "a label longer than 63 characters";
    for (char c : label)
        if (!ascii_alnum(c) && c != '-')
            return shown(c) + " (allowed: letters, digits, dots and hyphens)";
    if (label.front() == '-' || label.back() == '-') return "a label that starts or ends with a hyphen";
    return "";
}

void check_host(const std::string& host) {
    if (host.size() > 253) refuse("the host name '" + host + "' is longer than 253 characters");
    for (size_t at = 0;;) {
        const size_t dot = host.find('.', at);
        const std::string why = label_fault(std::string_view(host).substr(at, dot == std::string::npos ? dot : dot - at));
        if (!why.empty()) refuse("the host name '" + host + "' holds " + why);
        if (dot == std::string::npos) return;
        at = dot + 1;
    }
}

std::string replace_all(std::string text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The placeholder at text[at] == '{': its name, checked; `at` moves past its '}'.
std::string placeholder(const std::string& text, size_t& at) {
    const size_t close = text.find('}', at);
    if (close == std::string::npos) refuse("a '{' without its '}'");
    const std::string name = text.substr(at + 1, close - at - 1);
    at = close + 1;
    if (name == "z" || name == "x" || name == "y" || name == "s") return name;
    if (name == "-y")
        refuse("{-y} counts tile rows from the south (TMS), and the page asks for rows counted from the "
               "north: give the server's XYZ template, with {y}");
    refuse("{" + name + "} is not a placeholder the page fills (allowed: {z}, {x}, {y}, {s})");
}

}  // namespace

std::vector<std::string> TileSource::origins() const {
    const std::string port_text = port ? ":" + std::to_string(*port) : "";
    std::vector<std::string> out;
    if (subdomains.empty()) out.push_back(scheme + "://" + host + port_text);
    for (const std::string& s : subdomains) out.push_back(scheme + "://" + replace_all(host, "{s}", s) + port_text);
    return out;
}

TileSource parse_tile_template(const std::string& url, const std::vector<std::string>& subdomains,
                               bool subdomains_given) {
    if (url.size() > kMaxTemplate) refuse("the template longer than 2,000 characters");
    for (unsigned char c : url)
        if (c < 0x21 || c > 0x7e) refuse("the template holds a space, a control character or a non-ASCII character");
    // Refused before any part is read, so that the message says what the text tried.
    if (url.find("&#") != std::string::npos)
        refuse("the template holds an HTML character reference (&#...), which is not allowed");
    for (size_t amp = url.find('&'); amp != std::string::npos; amp = url.find('&', amp + 1)) {
        size_t end = amp + 1;
        while (end < url.size() && ascii_alnum(url[end])) ++end;
        if (end > amp + 1 && end < url.size() && url[end] == ';')
            refuse("the template holds an HTML character reference (" + url.substr(amp, end + 1 - amp) + "), which is not allowed");
    }
    if (url.find('*') != std::string::npos) refuse("the template holds a wildcard (*): name one tile server");

    TileSource t;
    std::string lowered = url.substr(0, 8);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
    if (lowered.rfind("https://", 0) == 0) t.scheme = "https";
    else if (lowered.rfind("http://", 0) == 0) t.scheme = "http";
    else refuse("the template does not start with http:// or https://");
    const size_t start = t.scheme.size() + 3, slash = url.find('/', start);
    if (slash == std::string::npos) refuse("the template has no path after the host (allowed: http(s)://host[:port]/path with {z}, {x} and {y})");
    std::string authority = url.substr(start, slash - start);
    if (authority.find('@') != std::string::npos) refuse("the template names a user or a password (@), which is not allowed");
    if (!authority.empty() && authority.front() == '[') refuse("the template gives an IPv6 address: give the server's host name");
    if (const size_t colon = authority.find(':'); colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        const bool digits_only = !digits.empty() && digits.size() <= 5 &&
                                 digits.find_first_not_of("0123456789") == std::string::npos;
        const int port = digits_only ? std::stoi(digits) : 0;
        if (port < 1 || port > 65535) refuse("port '" + digits + "' is not a whole number from 1 to 65535");
        t.port = port;
        authority.resize(colon);
    }
    if (authority.empty()) refuse("the template names no host");
    std::transform(authority.begin(), authority.end(), authority.begin(), lower);
    t.host = authority;

    // The host: only {s} may stand in it; the path: {z}, {x}, {y}, {s} and URL characters.
    for (size_t at = t.host.find('{'); at != std::string::npos; at = t.host.find('{', at))
        if (placeholder(t.host, at) != "s") refuse("the host may hold {s} only");
    const std::string path = url.substr(slash);
    bool z = false, x = false, y = false, s = t.host.find("{s}") != std::string::npos;
    for (size_t at = 0; at < path.size();) {
        const char c = path[at];
        if (c == '{') {
            const std::string name = placeholder(path, at);
            z |= name == "z", x |= name == "x", y |= name == "y", s |= name == "s";
            continue;
        }
        if (c == '%' && !(at + 2 < path.size() && hex(path[at + 1]) && hex(path[at + 2])))
            refuse("the template holds a '%' that two hexadecimal digits do not follow");
        if (!ascii_alnum(c) && std::string_view("-._~/?=&+,:@!$()%").find(c) == std::string_view::npos)
            refuse("the template holds " + shown(c) +
                   " in its path (allowed: letters, digits, - . _ ~ / ? = & + , : @ ! $ ( ) and %XX)");
        ++at;
    }
    if (!z || !x || !y) {
        std::string missing;
        for (const auto& [has, name] : {std::pair{z, "{z}"}, {x, "{x}"}, {y, "{y}"}})
            if (!has) missing += std::string(missing.empty() ? "" : ", ") + name;
        refuse("the template lacks " + missing + " (a tile template needs {z}, {x} and {y})");
    }
    if (s) {
        if (subdomains.empty()) refuse_subdomains("none named for the template's {s}");
        if (subdomains.size() > kMaxSubdomains) refuse_subdomains("more than 16 subdomains");
        for (const std::string& given : subdomains) {
            std::string sub = given;
            std::transform(sub.begin(), sub.end(), sub.begin(), lower);
            if (sub.empty()) refuse_subdomains("an empty subdomain (allowed: a list such as a,b,c)");
            if (const std::string why = label_fault(sub); !why.empty())
                refuse_subdomains("'" + given + "' holds " + why);
            if (std::find(t.subdomains.begin(), t.subdomains.end(), sub) != t.subdomains.end())
                refuse_subdomains("'" + given + "' is named twice");
            t.subdomains.push_back(sub);
            check_host(replace_all(t.host, "{s}", sub));
        }
    } else {
        if (subdomains_given) refuse_subdomains("the --tiles template has no {s} for them to stand in");
        check_host(t.host);
    }
    t.url = t.scheme + "://" + t.host + (t.port ? ":" + std::to_string(*t.port) : "") + path;
    return t;
}

}  // namespace netplan
