// The engine's test scene, for the e2e check of the backends: text in five scripts and emoji,
// buttons, an input field, a recycling list and a tween.
#include <memory>
#include <string>

#include "app/GameEntry.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace app {
namespace {
using namespace engine;

// Makes a child node that holds one Text and returns the Text, so the caller can set what the
// parameters leave out, such as bold, direction or auto-sizing.
Text* AddLabel(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, const std::string& text,
               float fontSize, Color color = Color::Rgb(30, 30, 30)) {
  Node* n = parent->AddChild(name);
  n->rect.Place(anchor, size);
  auto* t = n->AddBehaviour<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// The label is a child of the button's node, centred and kept 20 narrower and 10 lower than the
// button, so the text stays off the rounded edges.
Button* AddButton(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, const std::string& label,
                  Color color) {
  Node* n = parent->AddChild(name);
  n->rect.Place(anchor, size);
  auto* img = n->AddBehaviour<Image>();
  img->color = color;
  img->cornerRadius = 28;
  auto* b = n->AddBehaviour<Button>();
  Text* t = AddLabel(n, "label", {0.5f, 0.5f}, {size.x - 20, size.y - 10}, label, 46, Color{1, 1, 1, 1});
  t->bold = true;
  return b;
}

// Builds the whole scene under the root the world passes in. Anchors are fractions of the parent
// with y growing upwards, so the rows below run from the top bar down to the list.
void BuildDemo(Node* root) {
  root->AddBehaviour<Image>()->color = Color::Rgb(240, 243, 250);

  Node* bar = root->AddChild("topBar");
  // Both anchors sit on the parent's top edge, from its left to its right side, and the pivot is
  // the bar's own top. The bar thus spans the full width, whatever the window's size, and hangs
  // 170 down.
  bar->rect.anchorMin = {0, 1};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {0.5f, 1};
  bar->rect.sizeDelta = {0, 170};
  bar->AddBehaviour<Image>()->color = Color::Rgb(53, 98, 204);
  Text* title = AddLabel(bar, "title", {0.5f, 0.5f}, {1000, 120}, "ZINTORA ⭐🎉", 80, Color{1, 1, 1, 1});
  title->bold = true;

  struct Line { const char* name; const char* text; bool rtl; };
  const Line lines[] = {
      {"latin", "Guess the brand! Déjà vu, ÇA VA?", false},
      {"cyrillic", "Угадай бренд — ПРИВЕТ", false},
      {"hebrew", "שלום עולם", true},
      {"arabic", "\xEF\xBB\xA3\xEF\xBA\xAE\xEF\xBA\xA3\xEF\xBA\x92\xEF\xBA\x8E", true},  // shaped, logical order
      {"japanese", "こんにちは、ロゴクイズ！", false},
      {"emoji", "🎉 ⭐ 🪙 ❤️ 🏆", false},
  };
  // Six lines step down by 0.055 from 0.86, so the last one is at 0.585, above the wrapped text at
  // 0.5. A further line would land at 0.53 and crowd it.
  float y = 0.86f;
  for (auto& l : lines) {
    Text* t = AddLabel(root, l.name, {0.5f, y}, {1000, 90}, l.text, 58);
    t->rightToLeft = l.rtl;
    y -= 0.055f;
  }
  Text* wrapped = AddLabel(root, "wrapped", {0.5f, 0.5f}, {960, 150},
                           "A longer line of text wraps inside its box and auto-sizes to fit the space it has.", 60);
  wrapped->autoSize = true;
  wrapped->minSize = 20;
  wrapped->maxSize = 60;

  Text* counter = AddLabel(root, "counter", {0.5f, 0.42f}, {900, 80}, "Taps: 0", 54);
  // The count outlives this function because the listener holds a share of it. It is raised before
  // it is shown, so the first tap reads "Taps: 1".
  auto taps = std::make_shared<int>(0);
  Button* tapButton = AddButton(root, "tapButton", {0.3f, 0.36f}, {420, 120}, "TAP ME", Color::Rgb(76, 175, 80));
  tapButton->AddListener([counter, taps] { counter->text = "Taps: " + std::to_string(++*taps); });
  Button* off = AddButton(root, "disabledButton", {0.7f, 0.36f}, {420, 120}, "DISABLED", Color::Rgb(120, 120, 120));
  off->interactable = false;

  Node* field = root->AddChild("nameField");
  field->rect.Place({0.5f, 0.29f}, {800, 100});
  auto* fieldBg = field->AddBehaviour<Image>();
  fieldBg->color = Color{1, 1, 1, 1};
  fieldBg->cornerRadius = 20;
  auto* input = field->AddBehaviour<InputField>();
  // The typed text and the placeholder have the same box and font size, so one appears exactly
  // where the other does.
  input->textComponent = AddLabel(field, "text", {0.5f, 0.5f}, {760, 90}, "", 48);
  input->placeholder = AddLabel(field, "placeholder", {0.5f, 0.5f}, {760, 90}, "Type a name…", 48,
                                Color::Rgb(150, 150, 150));
  input->characterLimit = 16;

  Node* list = root->AddChild("list");
  list->rect.Place({0.5f, 0.13f}, {1000, 380});
  list->AddBehaviour<Image>()->color = Color::Rgb(225, 230, 242);
  Node* content = list->AddChild("Content");
  auto* scroll = list->AddBehaviour<ScrollRect>();
  scroll->content = content;
  scroll->spacing = 8;
  // The four functions give the number of rows, the height of a row, the building of a cell and
  // the filling of a cell for an index. Since cells are recycled, whatever depends on the index
  // belongs in the last one; set in the third, it would stay from an earlier row. The last finds
  // its text by the name "label" that the third gave. Indexes start at 0, so row 0 reads "Level
  // 1".
  scroll->SetSource({[] { return 100; }, [](int) { return 90.f; },
                     [](Node* cell) {
                       auto* bg = cell->AddBehaviour<Image>();
                       bg->color = Color{1, 1, 1, 1};
                       bg->cornerRadius = 16;
                       Node* label = cell->AddChild("label");
                       label->rect.Stretch(30, 0, 30, 0);
                       auto* t = label->AddBehaviour<Text>();
                       t->fontSize = 44;
                       t->hAlign = HAlign::Left;
                       t->color = Color::Rgb(40, 40, 40);
                     },
                     [](Node* cell, int index) {
                       cell->Find("label")->GetBehaviour<Text>()->text = "Level " + std::to_string(index + 1);
                     }});

  Node* mover = root->AddChild("mover");
  mover->rect.Place({0.5f, 0.5f}, {70, 70}, {-420, 130});
  auto* img = mover->AddBehaviour<Image>();
  img->color = Color::Rgb(255, 193, 7);
  // Half of the 70 side, which makes the square a disc.
  img->cornerRadius = 35;
  // The path starts at the offset the node was placed with, so the disc does not jump when the
  // tween begins.
  World::Get().tweens().MovePath(mover, {{-420, 130}, {0, 190}, {420, 130}}, 3, Ease::InOutSine, nullptr,
                                 PathType::CatmullRom);
}
}  // namespace

void StartDemo(App& app, const Options&) {
  // The index registered here is the one loaded on the next line, so the two must change together.
  app.world().RegisterScene(0, "Demo", BuildDemo);
  app.world().LoadSceneAsync(0);
}

}  // namespace app
