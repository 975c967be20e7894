// xml_text.h -- any text made safe as the content or an attribute value of an XML 1.0 document.
#pragma once

#include <string>
#include <string_view>

namespace netplan {

// Escapes & < > " and replaces what XML 1.0 cannot hold even as a character reference: control
// characters (tab, line feed and carriage return too, since a label is one line) become a space,
// and ill-formed UTF-8 bytes, U+FFFE and U+FFFF become U+FFFD. Well-formed text otherwise passes
// unchanged, so the label reads as the input wrote it.
std::string xml_text(std::string_view s);

}  // namespace netplan
