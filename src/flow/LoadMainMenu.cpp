/*
 * Sends the game straight on to the main menu scene on start.
 */
#include "flow/LoadMainMenu.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "flow/AllGUI.h"

TS_COMPONENT(LoadMainMenu) {}

void LoadMainMenu::start() {
    engine().requestLoadScene(AllGUI::kMainMenuScene);
}
