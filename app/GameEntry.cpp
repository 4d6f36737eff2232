#include "app/GameEntry.h"

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace app {

// Until the game's own scenes are registered here, the run shows the title card.
void StartGame(engine::App& app, const Options&) {
  using namespace engine;
  app.world().RegisterScene(0, "Main", [](Node* root) {
    auto* bg = root->AddBehaviour<Image>();
    bg->color = Color::Rgb(53, 98, 204);
    Node* title = root->AddChild("title");
    title->rect.Place({0.5f, 0.55f}, {900, 200});
    auto* t = title->AddBehaviour<Text>();
    t->text = "ZINTORA";
    t->fontSize = 120;
    t->bold = true;
    t->color = Color::Rgb(255, 255, 255);
  });
  app.world().LoadSceneAsync(0);
}

}  // namespace app
