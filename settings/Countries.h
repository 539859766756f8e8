#pragma once
// The country list: country key -> display name, read once at launch from the resource
// "countries.json" and kept for the process. The profile form looks names up in it.

#include <map>
#include <string>

namespace foundation {
class Bundle;
}

namespace settings {

using CountryMap = std::map<std::string, std::string>;

// Empty until loadCountries() succeeds. Main thread.
const CountryMap& countries();

// Replaces the list with the resource's content. A missing or unreadable resource, or one that
// is not a JSON object of strings, is reported on standard output and leaves the list as it was.
void loadCountries();
void loadCountries(const foundation::Bundle& bundle);

// Back to the empty list (tests).
void resetCountriesForTesting();

}  // namespace settings
