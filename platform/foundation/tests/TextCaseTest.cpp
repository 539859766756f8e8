#include "platform/foundation/TextCase.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

TEST(CaseFoldedTest, TextsThatDifferOnlyInCaseOrInHowALetterIsWrittenFoldAlike) {
  struct Case {
    const char* what;
    std::string a, b;
  };
  const Case cases[] = {
      {"ascii", "Sirius 12", "sIRIUS 12"},
      {"german sharp s",
       "Stra\xc3\x9f"
       "e",
       "STRASSE"},
      {"accented capital", "\xc3\x89toile", "\xc3\xa9toile"},
      {"accent typed apart", "e\xcc\x81toile", "\xc3\xa9toile"},
      {"greek final sigma", "\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1"},
      {"cyrillic", "\xd0\x92\xd0\x95\xd0\x93\xd0\x90", "\xd0\xb2\xd0\xb5\xd0\xb3\xd0\xb0"},
      {"full-width letters", "\xef\xbc\xb6\xef\xbd\x85\xef\xbd\x87\xef\xbd\x81", "vega"},
  };
  for (const auto& c : cases) EXPECT_EQ(caseFolded(c.a), caseFolded(c.b)) << c.what;
  EXPECT_EQ(caseFolded("Vega 7"), "vega 7");
  EXPECT_NE(caseFolded("\xc3\xa9toile"), caseFolded("etoile"));  // an accent is a letter of its own
}

TEST(CaseFoldedTest, TextThatIsNotUtf8IsFoldedInAsciiAndKeepsItsOtherBytes) {
  const std::string broken = std::string("AB\xff") + "C" + std::string(1, '\0') + "D";
  EXPECT_EQ(caseFolded(broken), std::string("ab\xff") + "c" + std::string(1, '\0') + "d");
  EXPECT_EQ(caseFolded(""), "");
}

}  // namespace
}  // namespace foundation
