#pragma once
// Names for the cases of parameterised tests, made of words and numbers: case_name("from", 10,
// "to", -4) is "from_10_to_minus4", and a list of arguments {"/A220", "/i2"} is "A220_i2".
// GoogleTest takes only letters, digits and underscores; no parts at all is "none".
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

// Letters and digits kept, a minus before a digit spelt out, every other run of characters one
// underscore between words.
std::string name_from_text(const std::string& text);

inline void add_part(std::string& text, const std::string& part) { text += part + ' '; }
inline void add_part(std::string& text, const char* part) { add_part(text, std::string(part ? part : "")); }
inline void add_part(std::string& text, const std::vector<std::string>& parts) {
    for (const auto& p : parts) add_part(text, p);
}
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
void add_part(std::string& text, Number n) {
    add_part(text, std::to_string(n));
}

template <typename... Parts>
std::string case_name(const Parts&... parts) {
    std::string text;
    (add_part(text, parts), ...);
    return name_from_text(text);
}

}  // namespace testsupport
