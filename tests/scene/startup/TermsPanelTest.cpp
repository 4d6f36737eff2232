// The first start's terms panel: its two links are underlined as wide as their texts are drawn,
// in scripts of narrow and of wide letters, either way round.
#include <gtest/gtest.h>

#include <string>

#include "engine/Text.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class TermsLinks : public SceneDriver, public ::testing::WithParamInterface<const char*> {
 protected:
  TermsLinks() {
    setup = SceneSetup::GameStart();
    services_.device->language = GetParam();
  }
};

TEST_P(TermsLinks, EachUnderlineIsAsWideAsItsText) {
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  Frames(2);  // drawn, so each text has its fitted size
  for (const char* link : {"acceptPolicyTerms", "acceptPolicyPrivacy"}) {
    SCOPED_TRACE(link);
    const std::string path = std::string("Loading/LoaderController/safeArea/accept_/card/") + link;
    auto* label = Widget<engine::Text>(path + "/label");
    engine::Node* underline = Find(path + "/underline");
    ASSERT_TRUE(label && underline);
    ASSERT_FALSE(label->text.empty());
    engine::TextStyle style;
    const float scale = world().scaleFactor;
    style.fontSize = label->ResolvedFontSize() * scale;
    style.bold = label->bold;
    style.wrap = false;
    style.direction = label->Direction();
    const float drawn = backend_.MeasureText(label->text, style, 0).x / scale;
    EXPECT_NEAR(underline->LocalRect().width, drawn, 4) << label->text;
    EXPECT_NEAR(underline->WorldCenter().x, label->node()->WorldCenter().x, 1) << "under its text";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TermsLinks, ::testing::Values("English", "Japanese", "Hebrew", "Arabic"));

}  // namespace
}  // namespace zintora::testing
