#pragma once
// Case changes of UTF-8 text, letter by letter in every script ("Warteliste" -> "WARTELISTE").

#include <string>
#include <string_view>

namespace foundation {

std::string upperCased(const std::string& text);
std::string lowerCased(const std::string& text);
// Each word with an upper-case first letter and the others lower case ("LOG OUT" -> "Log Out").
std::string capitalized(const std::string& text);
// For matching regardless of case and of how a letter is written: case-folded, then in its
// compatibility-composed form ("Straße" and "STRASSE" both give "strasse"; "é" typed as e and
// an accent matches "é"). ASCII text takes a quick path. Text that is not UTF-8 is folded in
// ASCII only, byte for byte.
std::string caseFolded(std::string_view text);

}  // namespace foundation
