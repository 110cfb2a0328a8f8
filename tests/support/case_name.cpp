#include "case_name.h"

#include <cctype>

namespace testsupport {

std::string name_from_text(const std::string& text) {
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool minus = c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!std::isalnum(c) && !minus) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) name += '_';
        gap = false;
        if (minus)
            name += "minus";
        else
            name += char(c);
    }
    return name.empty() ? "none" : name;
}

}  // namespace testsupport
