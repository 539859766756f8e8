#include <gtest/gtest.h>

#include "platform/engine/Language.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

class LocalisationTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    Localisation::shared().setLanguage("en");
    Localisation::shared().reload();
  }
  void TearDown() override { Localisation::shared().setLanguage("en"); }
};

TEST_F(LocalisationTest, EnglishHoldsTheKeysTheShellUses) {
  for (const char* key :
       {"BUTTON.CANCEL", "BUTTON.REGISTER", "LABEL.CHECKCONNECTION", "LABEL.CONNECTIONPROBLEM", "LABEL.LOADING",
        "LABEL.NODATA", "LABEL.WANTTOFOLD", "LABEL.WANTTOLOGOUT", "PLACEHOLDER.SEARCH", "TEXT.LOGOUT", "TEXT.YES",
        "TITLE.CONFIRM", "TITLE.OK", "TITLE.TRYAGAIN"}) {
    EXPECT_NE(clean(key), key) << key << " has no English text";
  }
  EXPECT_EQ(clean("BUTTON.CANCEL"), "Cancel");
}

TEST_F(LocalisationTest, UnknownKeyShowsAsItself) {
  EXPECT_EQ(clean("LABEL.NO_SUCH_KEY"), "LABEL.NO_SUCH_KEY");
  EXPECT_EQ(clean(""), "");
}

// Switching tables posts nothing: the language selection posts once, so no screen localises twice.
TEST_F(LocalisationTest, LanguageChangeSwitchesTextsFallsBackAndPostsNothing) {
  ObservableClass listener;
  int posts = 0;
  listener.addListener(NotificationNames::languageChanged, [&](const Notification&) { ++posts; });

  Localisation::shared().setLanguage("de");
  EXPECT_EQ(Localisation::shared().currentLanguage(), "de");
  EXPECT_EQ(posts, 0);
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"BUTTON.CANCEL", "Abbrechen"}, Case{"TITLE.OK", "OK"},  // OK: English fallback
                        Case{"LABEL.NO_SUCH_KEY", "LABEL.NO_SUCH_KEY"}}) {
    EXPECT_EQ(clean(c.key), c.text) << c.key;
  }

  Localisation::shared().setLanguage("xx");  // no table: English texts
  EXPECT_EQ(clean("BUTTON.CANCEL"), "Cancel");
  Localisation::shared().setLanguage("zz");  // the translators' language: the keys
  EXPECT_EQ(clean("BUTTON.CANCEL"), "BUTTON.CANCEL");
  EXPECT_EQ(posts, 0);
}

TEST_F(LocalisationTest, AvailableLanguagesStartWithEnglish) {
  auto languages = Localisation::shared().availableLanguages();
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front(), "en");
  EXPECT_NE(std::find(languages.begin(), languages.end(), "de"), languages.end());
}

// Every mark is filled; a value that holds the mark itself is not filled again.
TEST(FilledTest, ReplacesEveryMarkOnce) {
  struct Case {
    const char* text;
    const char* mark;
    const char* value;
    const char* expected;
  };
  for (const Case& c :
       {Case{"Min #value", "#value", "5.00", "Min 5.00"}, Case{"#value to #value", "#value", "1", "1 to 1"},
        Case{"Hand %lld not found", "%lld", "42", "Hand 42 not found"}, Case{"no mark", "#value", "7", "no mark"},
        Case{"#value!", "#value", "#value#value", "#value#value!"}, Case{"#value", "#value", "", ""},
        Case{"kept", "", "x", "kept"}}) {
    EXPECT_EQ(filled(c.text, c.mark, c.value), c.expected) << c.text;
  }
}

TEST_F(LocalisationTest, CleanFilledFillsTheKeysText) {
  Localisation::shared().setTablesForTesting({{"LABEL.MIN", "At least #value, not #value less"}});
  EXPECT_EQ(cleanFilled("LABEL.MIN", "$2"), "At least $2, not $2 less");
  EXPECT_EQ(cleanFilled("LABEL.NO_SUCH_KEY", "$2"), "LABEL.NO_SUCH_KEY");
  Localisation::shared().reload();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The seventeen languages keep their places and codes; a code comes back only by exact match.
TEST(LanguageTest, CodesRoundTripByExactMatchOnly) {
  ASSERT_EQ(allLanguages().size(), 17u);
  for (Language l : allLanguages()) {
    EXPECT_EQ(languageFromCode(code(l)), l) << code(l);
    EXPECT_STRNE(title(l), "") << code(l);
  }
  struct Case {
    int index;
    const char* code;
  };
  for (Case c : {Case{0, "en"}, Case{3, "de"}, Case{7, "pt-BR"}, Case{8, "mn-MN"}, Case{10, "zh-Hans"}, Case{16, "zz"}})
    EXPECT_STREQ(code(static_cast<Language>(c.index)), c.code);
  for (const char* other : {"", "EN", "pt-br", "pt", "de ", "zh", "xx"})
    EXPECT_FALSE(languageFromCode(other).has_value()) << other;
}

// German, the skin's second language, says the login screen's and the table's texts itself.
TEST(LanguageTest, GermanTranslatesTheScreensTexts) {
  Localisation::shared().setLanguage("de");
  for (const char* key : {"BUTTON.LOGIN", "BUTTON.REGISTER", "PLACEHOLDER.USERNAME", "LABEL.LANGUAGE",
                          "TEXT.REMEMBER_ME_THIS_RUN", "TEXT.WRONGPASSWORD", "BUTTON.FOLD", "GAMESTATUS.WAITING"}) {
    Localisation::shared().setLanguage("en");
    const std::string english = clean(key);
    Localisation::shared().setLanguage("de");
    EXPECT_NE(clean(key), english) << key;
  }
  Localisation::shared().setLanguage("en");
}

}  // namespace
}  // namespace engine
