#include "game/rate_prompt.h"

#include "engine/image_button.h"
#include "engine/native_services.h"
#include "game/game.h"

namespace game {

void exitButtonEvent(Game& g, const engine::ButtonEvent& event) {
  if (event.phase == engine::ButtonPhase::Began) showMyAlert(g);
}

void showMyAlert(Game& g) {
  g.eng().native().showAlert("RATE THIS GAME ?", "Quarrox Lite", {"OK", "Cancel", "Exit"},
                             [&g](const engine::AlertEvent& e) { onComplete1(g, e); });
}

void onComplete1(Game& g, const engine::AlertEvent& event) {
  if (event.action != "clicked") return;
  switch (event.index) {
    case 1:  // "OK": rate this free edition on its own store page
      if (!g.eng().native().showStorePage(g.settings.freeStoreId, {"google"})) {
        // No page opened (a page the system refuses has its line from the engine): the player
        // stays where the prompt was and can ask again from the same button.
      }
      break;
    case 3:  // "Exit"
      g.eng().native().requestExit();
      break;
    default:  // "Cancel"
      break;
  }
}

}  // namespace game
