/*
 * Drives the two text field views through a test window, with simulated clicks and key presses as
 * well as direct calls, and checks label texts, colours, borders and frames. Tests of the
 * composite field mostly build it through one fixture helper, which places it at a known spot and
 * records each reported text in a shared list. Expected frames and change sequences therefore
 * depend on that helper's constraints and callback. The indented field is placed directly and its
 * rectangles are compared with fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout/ConstraintMaker.h"
#include "ui/IndentedTextField.h"
#include "ui/ZARVOTextField.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

class TextFieldsTest : public testing::ComponentWindowTest {
 protected:
  // An empty argument skips setPlaceholder entirely, which is how a test gets a field with no
  // placeholder. The final layout pass resolves the constraints, so the field has its real frame
  // before a click is aimed at it.
  std::shared_ptr<ZARVOTextField> makeField(const std::string& placeholder = "Password") {
    auto field = ui::View::make<ZARVOTextField>();
    window->addSubview(field);
    field->makeConstraints([](layout::ConstraintMaker& make) {
      make.top.left.equalToSuperview().offset(20);
      make.width.equalTo(300);
      make.height.equalTo(44);
    });
    if (!placeholder.empty()) field->textField()->setPlaceholder(placeholder);
    // Captures the fixture by pointer, so the callback may run only while the fixture is alive.
    field->onTextChange = [this](const std::string& t) { changes.push_back(t); };
    window->layoutIfNeeded();
    return field;
  }
  // The click gives the inner field the focus; later typeText and pressKey calls in the same test
  // rely on it and do not click again.
  void typeInto(ZARVOTextField& field, const std::string& text) {
    gen->click(*field.textField());
    gen->typeText(text);
  }
  // Texts in the order reported, one entry per callback, repeats included.
  std::vector<std::string> changes;
};

TEST_F(TextFieldsTest, ThePlaceholderCopyAppearsWithTheFirstCharacterAndGoesWithTheLast) {
  auto field = makeField("Password");
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "");
  typeInto(*field, "a");
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "Password");
  EXPECT_EQ(field->fakePlaceholderLabel()->textAlignment(), ui::TextAlignment::right);
  gen->typeText("b");
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "Password");
  // Two presses take "ab" to "a" and then to "", so the copy must survive the first and vanish on
  // the second.
  gen->pressKey(ui::Key::backspace);
  gen->pressKey(ui::Key::backspace);
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "");
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "a", ""})) << "the cleared field reports an empty text";
}

TEST_F(TextFieldsTest, WithoutAPlaceholderTheCopyStaysEmptyWhileTextIsPresent) {
  auto field = makeField("");
  typeInto(*field, "x");
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "");
  EXPECT_EQ(changes, (std::vector<std::string>{"x"}));
}

// setText alone leaves both the copy and the callback untouched; one textDidChange call updates
// the copy and reports the current text once.
TEST_F(TextFieldsTest, TextSetInCodeFollowsOnlyWhenTheOwnerCallsTextDidChange) {
  auto field = makeField("Country");
  field->textField()->setText("Austria");
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "");
  EXPECT_TRUE(changes.empty());
  field->textDidChange(*field->textField());
  EXPECT_EQ(field->fakePlaceholderLabel()->text(), "Country");
  EXPECT_EQ(changes, (std::vector<std::string>{"Austria"}));
}

TEST_F(TextFieldsTest, TheErrorFrameIsRedAndSwitchedByItsWidthOnly) {
  auto field = makeField();
  EXPECT_FALSE(field->isError());
  EXPECT_EQ(field->textField()->layer().borderWidth, 0);
  EXPECT_EQ(field->textField()->layer().borderColor, ui::Color::red());
  // The second true shows that the frame can come back after being switched off.
  for (bool error : {true, false, true}) {
    field->setIsError(error);
    EXPECT_DOUBLE_EQ(field->textField()->layer().borderWidth, error ? 0.95 : 0);
    EXPECT_EQ(field->textField()->layer().borderColor, ui::Color::red());
  }
}

TEST_F(TextFieldsTest, TheErrorLineIsShownChangedAndEmptied) {
  auto field = makeField();
  EXPECT_EQ(field->errorMessageLabel()->text(), "");
  struct Case {
    std::optional<std::string> message;
    std::string shown;
  };
  // "Again" sits between the two clearing cases so that the empty string also has a visible text
  // to remove. Both clear the label, yet the getter must still tell nullopt from an empty string.
  for (const Case& c : {Case{"Passwords do not match", "Passwords do not match"}, Case{"Too short", "Too short"},
                        Case{std::nullopt, ""}, Case{"Again", "Again"}, Case{std::string{}, ""}}) {
    field->setErrorMessage(c.message);
    EXPECT_EQ(field->errorMessage(), c.message);
    EXPECT_EQ(field->errorMessageLabel()->text(), c.shown);
  }
  EXPECT_EQ(field->errorMessageLabel()->textColor(), ui::Color::red());
}

TEST_F(TextFieldsTest, TheLinesSitUnderTheFieldAndThePlaceholderCopyInsideItsRightEnd) {
  auto field = makeField();
  field->descriptionLabel()->setText("At least eight characters");
  field->setErrorMessage("Wrong");
  // Text has to be present for the copy to have content, and the layout pass must follow all three
  // text changes before frames are read.
  typeInto(*field, "secret");
  window->layoutIfNeeded();
  ui::Rect box = frameInWindow(*field->textField());
  EXPECT_EQ(box, (ui::Rect{20, 20, 300, 44}));
  for (auto* line : {field->descriptionLabel().get(), field->errorMessageLabel().get()}) {
    ui::Rect r = frameInWindow(*line);
    EXPECT_DOUBLE_EQ(r.x(), 20);
    // The box spans y 20 to 64, so both lines start at 65.
    EXPECT_DOUBLE_EQ(r.y(), box.maxY() + 1);
  }
  ui::Rect copy = frameInWindow(*field->fakePlaceholderLabel());
  // The box ends at x 320, so the copy ends at 312.
  EXPECT_DOUBLE_EQ(copy.maxX(), box.maxX() - 8);
  EXPECT_DOUBLE_EQ(copy.y(), box.y());
  EXPECT_DOUBLE_EQ(copy.height(), box.height());
  EXPECT_EQ(field->descriptionLabel()->textColor(), ui::Color::lightGray());
}

TEST_F(TextFieldsTest, ThePlaceholderCopysColourFollowsTheSkinsDesignFlag) {
  auto& skin = engine::Skin::shared();
  for (bool flag : {false, true}) {
    // Set before the field is built, because the colour is read straight after construction with
    // no refresh in between.
    skin.designFlag = flag;
    auto field = ui::View::make<ZARVOTextField>();
    EXPECT_EQ(field->fakePlaceholderLabel()->textColor(), ui::Color::from(flag ? skin.colors[2] : skin.colors[6]));
  }
}

TEST_F(TextFieldsTest, AnIndentedFieldInsetsItsTextEditingAndPlaceholderAreas) {
  auto field = place(ui::View::make<IndentedTextField>(), {0, 0, 100, 30});
  // From a width of 100, 8 is taken on the left and 5 on the right, leaving 87; the height is
  // unchanged.
  const ui::Rect expected{8, 0, 87, 30};
  EXPECT_EQ(field->textRect(field->bounds()), expected);
  EXPECT_EQ(field->editingRect(field->bounds()), expected);
  EXPECT_EQ(field->placeholderRect(field->bounds()), expected);
  EXPECT_EQ(field->backgroundColor(), design::Colors::primaryBackgroundColor().withAlpha(0.7));
  gen->click(*field);
  gen->typeText("gg wp");
  EXPECT_EQ(field->text(), "gg wp");
}

}  // namespace
}  // namespace app
