#include "flow/LoadMainMenu.h"

#include "flow/AllGUI.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

TS_COMPONENT(LoadMainMenu) {}

void LoadMainMenu::start() {
    engine().requestLoadScene(AllGUI::kMainMenuScene);
}
