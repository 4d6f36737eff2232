#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::TestApp;

TEST(Layout, CanvasScaleRule) {
  struct Case { Vec2 screen; Rect safe; float scale; };
  // The reference size is 1080 by 1920. The last screen is exactly 16:9, so its safe height
  // decides: 880 / 1920 is about 0.458, less than the 0.5 that its width would give.
  const Case cases[] = {
      {{1080, 2400}, {0, 0, 1080, 2400}, 1.0f},           // taller than 16:9: by width
      {{1536, 2048}, {0, 0, 1536, 2000}, 2000.f / 1920},  // tablet: by safe-area height
      {{1080, 1920}, {0, 0, 1080, 1920}, 1.0f},           // exactly 16:9 is not taller
      {{540, 960}, {0, 40, 540, 880}, 880.f / 1920},
  };
  for (auto& c : cases) EXPECT_FLOAT_EQ(CanvasScaleFor(c.screen, c.safe), c.scale) << c.screen.x << "x" << c.screen.y;
}

TEST(Layout, AnchorsPivotsAndScaleGiveScreenRects) {
  TestApp t;  // 1080 × 1920 pixels at scale 1
  Node* root = t.world().CreateRoot("Root");
  Node* bar = root->AddChild("bar");  // top bar: full width, 170 high
  // Both anchors are on the top edge and span the full width, so a sizeDelta of 0 across adds
  // nothing to it. With the pivot on top the bar hangs down 170, which puts its centre 85 below
  // the edge.
  bar->rect.anchorMin = {0, 1};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {0.5f, 1};
  bar->rect.sizeDelta = {0, 170};
  Node* button = bar->AddChild("button");  // 100 × 100 at the bar's left, 20 in
  // The pivot is in the middle of the left side, so the offset of 20 places that side and the
  // centre lies at 20 + 50 = 70.
  button->rect.Place({0, 0.5f}, {100, 100}, {20, 0}, {0, 0.5f});
  Node* scaled = root->AddChild("scaled");
  scaled->rect.Place({0.5f, 0.5f}, {200, 100});
  scaled->rect.scale = {2, 2};
  t.Frames();
  Vec2 c = bar->WorldCenter();
  EXPECT_FLOAT_EQ(c.x, 540);
  EXPECT_FLOAT_EQ(c.y, 1920 - 85);
  Vec2 b = button->WorldCenter();
  EXPECT_FLOAT_EQ(b.x, 70);
  EXPECT_FLOAT_EQ(b.y, 1920 - 85);
  EXPECT_FLOAT_EQ(scaled->WorldMatrix().ScaleX(), 2);

  // Half the pixels: the canvas keeps its reference size, so every rect halves.
  t.backend.SetWindowSize({540, 960});
  t.Frames();
  // 540 / 1080 = 0.5, so the centre at 70 moves to 35 and the 85 below the top becomes 42.5.
  EXPECT_FLOAT_EQ(t.world().scaleFactor, 0.5f);
  EXPECT_FLOAT_EQ(button->WorldCenter().x, 35);
  EXPECT_FLOAT_EQ(button->WorldCenter().y, 960 - 42.5f);
}

TEST(Layout, ScreenToAnchoredPositionLandsOnThePoint) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* panel = root->AddChild("panel");
  // An offset and a scale of a half, so that the conversion has to undo both: 100 pixels on the
  // screen are 200 units inside this panel.
  panel->rect.Place({0.5f, 0.5f}, {400, 400}, {100, 50});
  panel->rect.scale = {0.5f, 0.5f};
  Node* coin = panel->AddChild("coin");
  coin->rect.Place({0.5f, 0.5f}, {10, 10});
  t.Frames();
  coin->rect.anchoredPosition = coin->ScreenToAnchoredPosition({900, 300});
  t.Frames();
  // Compared with a small tolerance because the point goes through the inverse transform and back.
  EXPECT_NEAR(coin->WorldPivot().x, 900, 1e-3);
  EXPECT_NEAR(coin->WorldPivot().y, 300, 1e-3);
}

namespace {
// The app is declared first because root is made from its world. The listener keeps a pointer to
// this scene, so a scene must stay where it was built.
struct TapScene {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* button;
  int clicks = 0;
  TapScene() {
    button = root->AddChild("button");
    button->rect.Place({0.5f, 0.5f}, {300, 120});
    button->AddBehaviour<Image>();
    button->AddBehaviour<Button>()->AddListener([this] { ++clicks; });
    t.Frames();
  }
  // Added after the button and stretched over the whole root, so it lies on top of the button
  // unless a test changes that.
  Node* Cover(const std::string& name) {
    Node* cover = root->AddChild(name);
    cover->rect.Stretch();
    cover->AddBehaviour<Image>()->color = Color{0, 0, 0, 0};  // invisible but catches taps
    return cover;
  }
};
}  // namespace

TEST(HitTest, TopmostActiveTargetTakesTheTap) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas in the table can't capture anything and get the scene
    // as their argument.
    void (*arrange)(TapScene&);
    int clicks;
  };
  const Case cases[] = {
      {"plain", [](TapScene&) {}, 1},
      {"covered by a later sibling", [](TapScene& s) { s.Cover("cover"); }, 0},
      {"cover hidden", [](TapScene& s) { s.Cover("cover")->SetActive(false); }, 1},
      {"cover inside a group that does not block",
       [](TapScene& s) {
         Node* c = s.Cover("cover");
         // The group sits on the cover itself, so its setting has to count for the node that
         // carries it and not just for children.
         c->AddBehaviour<CanvasGroup>()->blocksRaycasts = false;
       },
       1},
      {"cover not a raycast target", [](TapScene& s) { s.Cover("cover")->GetBehaviour<Image>()->raycastTarget = false; }, 1},
      {"button not interactable", [](TapScene& s) { s.button->GetBehaviour<Button>()->interactable = false; }, 0},
      {"group makes it inert", [](TapScene& s) { s.button->AddBehaviour<CanvasGroup>()->interactable = false; }, 0},
      {"button hidden", [](TapScene& s) { s.button->SetActive(false); }, 0},
      {"button's parent hidden",
       [](TapScene& s) {
         // The button stays active itself; being under a hidden parent must be enough to keep the
         // tap from it.
         Node* holder = s.root->AddChild("holder");
         s.button->SetParent(holder);
         holder->SetActive(false);
       },
       0},
      {"cover drawn first (earlier sibling)", [](TapScene& s) { s.Cover("cover")->SetAsFirstSibling(); }, 1},
  };
  for (auto& c : cases) {
    TapScene s;
    c.arrange(s);
    // This frame lays out what the row has just arranged, so that the cover has its size before
    // the tap comes.
    s.t.Frames();
    // The middle of the 1080 by 1920 screen, where the button is.
    s.t.app.InjectTap({540, 960});
    s.t.Frames();
    EXPECT_EQ(s.clicks, c.clicks) << c.name;
  }
}

TEST(HitTest, PressThenReleaseOutsideDoesNotClick) {
  TapScene s;
  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.position = {540, 960};
  InputEvent up = down;
  up.type = InputEvent::Type::PointerUp;
  // Far outside the button, which is 300 by 120 in the middle. The event is a copy of the press,
  // so its other fields match.
  up.position = {20, 20};
  s.t.app.Inject(down);
  s.t.app.Inject(up);
  s.t.Frames();
  EXPECT_EQ(s.clicks, 0);
}

TEST(Text, RightToLeftOrdersTheParagraphAndAutoSizeFits) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* n = root->AddChild("label");
  n->rect.Place({0.5f, 0.5f}, {400, 100});
  auto* text = n->AddBehaviour<Text>();
  text->text = "שלום 12";
  text->rightToLeft = true;
  EXPECT_EQ(text->DisplayText(), "12 םולש");
  text->rightToLeft = false;
  text->text = "A rather long label that cannot fit at the largest size";
  text->autoSize = true;
  text->minSize = 10;
  text->maxSize = 80;
  t.Frames();
  float size = text->ResolvedFontSize();
  EXPECT_LT(size, 80);
  EXPECT_GE(size, 10);
  TextStyle style;
  style.fontSize = size;
  Vec2 m = t.backend.MeasureText(text->text, style, 400);
  EXPECT_LE(m.x, 400.5f);
  EXPECT_LE(m.y, 100.5f);
}

TEST(InputField, FocusTypingLimitAndLeave) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* f = root->AddChild("field");
  f->rect.Place({0.5f, 0.5f}, {600, 100});
  f->AddBehaviour<Image>();
  auto* field = f->AddBehaviour<InputField>();
  field->characterLimit = 5;
  std::vector<std::string> changes, ends;
  field->onValueChanged = [&](const std::string& v) { changes.push_back(v); };
  field->onEndEdit = [&](const std::string& v) { ends.push_back(v); };
  t.Frames();
  InputEvent typed;
  typed.type = InputEvent::Type::Text;
  typed.text = "ab";
  t.app.Inject(typed);  // not focused yet: ignored by the field
  t.Frames();
  EXPECT_EQ(field->text(), "");
  t.Tap(f);
  EXPECT_TRUE(field->focused());
  // Seven characters against a limit of five leave the four Hebrew letters and the x, which
  // Backspace then erases. The limit and the erasing go by characters: those letters take two
  // bytes each in UTF-8.
  typed.text = "שלוםxyz";
  t.app.Inject(typed);
  InputEvent back;
  back.type = InputEvent::Type::Key;
  back.key = "Backspace";
  t.app.Inject(back);
  t.Frames();
  EXPECT_EQ(field->text(), "שלום");  // five characters kept, then one erased
  t.app.InjectTap({10, 10});  // a tap elsewhere leaves the field
  t.Frames();
  EXPECT_FALSE(field->focused());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], "שלום");
  // One change for the typed text and one for Backspace; the text ignored before the focus and the
  // leaving of the field add none.
  EXPECT_EQ(changes.size(), 2u);
}

TEST(ScrollRect, RecyclingListKeepsOnlyVisibleCells) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* view = root->AddChild("list");
  view->rect.Place({0.5f, 0.5f}, {800, 1000});
  view->AddBehaviour<Image>();
  Node* content = view->AddChild("Content");
  auto* scroll = view->AddBehaviour<ScrollRect>();
  scroll->content = content;
  int created = 0;
  std::vector<int> configured;
  // The source gives the number of cells, the height of a cell, the building of a new cell, and
  // the filling of a cell for an index. Counting the builds shows whether cells are reused.
  scroll->SetSource({[] { return 1000; }, [](int) { return 100.f; }, [&](Node*) { ++created; },
                     [&](Node*, int i) { configured.push_back(i); }});
  t.Frames(2);
  EXPECT_LE(created, 14);  // ten visible plus margins, not a thousand
  EXPECT_NE(scroll->CellForIndex(0), nullptr);
  EXPECT_EQ(scroll->CellForIndex(0)->name(), "Cell0");
  scroll->ScrollToIndex(500);
  t.Frames();
  EXPECT_LE(created, 14);  // cells are reused as the list moves
  EXPECT_NE(scroll->CellForIndex(500), nullptr);
  EXPECT_EQ(scroll->CellForIndex(0), nullptr);
  // A reused cell takes the name of its new index, so looking it up by path still finds the right
  // one.
  EXPECT_EQ(t.world().Find("Root/list/Content/Cell500"), scroll->CellForIndex(500));
  // Cells are 100 high, so number 500 begins at 50000, and that is where the list stands.
  EXPECT_FLOAT_EQ(scroll->Offset(), 500 * 100.f);
}

TEST(ScrollRect, DragScrollsInsteadOfClickingACell) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* view = root->AddChild("list");
  view->rect.Place({0.5f, 0.5f}, {800, 1000});
  view->AddBehaviour<Image>();
  Node* content = view->AddChild("Content");
  auto* scroll = view->AddBehaviour<ScrollRect>();
  scroll->content = content;
  int clicks = 0;
  scroll->SetSource({[] { return 50; }, [](int) { return 100.f; },
                     [&](Node* cell) {
                       cell->AddBehaviour<Image>();
                       // The listener is added when a cell is built, not when it is filled, so a
                       // reused cell doesn't gather a second one.
                       cell->AddBehaviour<Button>()->AddListener([&] { ++clicks; });
                     },
                     [](Node*, int) {}});
  t.Frames();
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.position = {540, 1200};
  t.app.Inject(e);
  e.type = InputEvent::Type::PointerMove;
  e.position = {540, 900};
  t.app.Inject(e);
  // The same event is used again, so the release happens where the move ended.
  e.type = InputEvent::Type::PointerUp;
  t.app.Inject(e);
  t.Frames();
  EXPECT_EQ(clicks, 0);
  // The pointer moved 300 pixels at scale 1, so the check leaves 50 to spare.
  EXPECT_GT(scroll->Offset(), 250);
}

TEST(LayoutGroup, GridPlacesRowsAndFitsHeight) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* grid = root->AddChild("grid");
  grid->rect.Place({0.5f, 0.5f}, {1000, 100});
  auto* g = grid->AddBehaviour<GridLayoutGroup>();
  g->cellSize = {300, 300};
  g->spacing = {20, 20};
  g->columns = 3;
  g->fitHeight = true;
  for (int i = 0; i < 7; ++i) grid->AddChild("Cell" + std::to_string(i));
  t.Frames(2);
  // Seven cells in three columns need three rows: 900 for the cells and 40 for the two gaps make
  // 940, in place of the 100 given at first.
  EXPECT_FLOAT_EQ(grid->rect.sizeDelta.y, 3 * 300 + 2 * 20);
  Vec2 c0 = grid->Find("Cell0")->WorldCenter(), c4 = grid->Find("Cell4")->WorldCenter();
  // Cell4 is in the second column of the second row, so it lies one cell and one gap, 300 + 20, to
  // the right of Cell0 and as far below it.
  EXPECT_FLOAT_EQ(c4.x - c0.x, 320);
  EXPECT_FLOAT_EQ(c0.y - c4.y, 320);
}
