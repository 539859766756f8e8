#pragma once
// Case changes of UTF-8 text, letter by letter in every script ("Warteliste" -> "WARTELISTE").

#include <string>

namespace foundation {

std::string upperCased(const std::string& text);

}  // namespace foundation
