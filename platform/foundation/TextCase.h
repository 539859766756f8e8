#pragma once
// Case changes of UTF-8 text, letter by letter in every script ("Warteliste" -> "WARTELISTE").

#include <string>

namespace foundation {

std::string upperCased(const std::string& text);
std::string lowerCased(const std::string& text);
// Each word with an upper-case first letter and the others lower case ("LOG OUT" -> "Log Out").
std::string capitalized(const std::string& text);

}  // namespace foundation
