// Texts: the controls help fills the text of its panel and names every control.
#include "UiTestKit.h"

#include "ui/Text.h"
#include "ui/UiControlsHelp.h"

#include <string>

using namespace ts;
using ui_test::UiWorld;

// Builds a help component beside a placeholder text, then checks that the placeholder gives way to
// exactly what ControlsHelpText() returns and that the listed controls appear in it.
TEST(Text, TheControlsHelpFillsItsTextAndNamesEveryControl) {
    UiWorld w;
    Object* o =
        w.build({{"name", "Help"},
                 {"components",
                  Json::array({{{"type", "Text"}, {"text", "?"}}, {{"type", "UiControlsHelp"}}})}});
    const std::string text = o->getComponent<Text>()->text;
    EXPECT_EQ(text, ControlsHelpText());
    for (const char* control : {"arrow", "A / D", "stick", "M toggles", "W", "S", "Space", "K", "L",
                                "Escape", "Tab", "Enter"})
        EXPECT_NE(text.find(control), std::string::npos) << control;
    // With no Text on its object the component has nothing to fill, so it must warn and name the
    // object.
    w.build({{"name", "Lonely"}, {"components", Json::array({{{"type", "UiControlsHelp"}}})}});
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Lonely' has no Text"));
}
