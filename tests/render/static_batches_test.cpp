#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/visual.h"
#include "render_fixture.h"

namespace render {
namespace {

using StaticBatching = WindowFixture;

// Three self-lit white boxes in a row, 6 m ahead of the camera and in one cell of the ground,
// so still they are drawn as one batch; the middle one is the one a case changes.
void Row(eng::Scene& s) {
    auto& eye = s.CreateObject("Eye");
    eye.transform.localPosition = {4, 0, 0};
    eye.AddComponent<eng::Camera>();
    for (float x : {2.0f, 4.0f, 6.0f}) {
        auto& box = s.CreateObject(x == 4.0f ? "Middle" : "Side" + std::to_string(int(x)));
        box.transform.localPosition = {x, 0, 6};
        auto& v = box.AddComponent<eng::Visual>();
        v.emissive = true;
        v.color = {1, 1, 1, 1};
    }
}

// Where the boxes stand on the screen: the middle one straight ahead, its neighbours a fifth
// of the width to each side; and two metres above the middle one.
constexpr int kMiddleX = 640, kSideX = 432, kY = 360, kAboveY = 152;

TEST_F(StaticBatching, AStillBoxThatIsHiddenMovedOrRecolouredChangesOnTheNextFrame) {
    app_->RegisterScene("row", Row);
    struct Case {
        const char* what;
        std::function<void(eng::Object&)> change;
        bool middleLit, aboveLit;
    };
    const Case cases[] = {
        {"hidden", [](eng::Object& o) { o.SetActive(false); }, false, false},
        {"disabled", [](eng::Object& o) { o.GetComponent<eng::Visual>()->enabled = false; }, false,
         false},
        {"moved up",
         [](eng::Object& o) {
             o.transform.localPosition = {4, 2, 6};
         },
         false, true},
        {"recoloured",
         [](eng::Object& o) {
             o.GetComponent<eng::Visual>()->color = {0.02f, 0.02f, 0.02f, 1};
         },
         false, false},
    };
    const auto lit = [](const RgbaImage& img, int x, int y) {
        return Brightness(img, x - 15, y - 15, x + 15, y + 15) > 60.0;
    };
    for (int quality : {0, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at quality " + std::to_string(quality));
            ASSERT_TRUE(app_->LoadNow("row"));
            const RgbaImage before = Run(3, quality);
            ASSERT_TRUE(lit(before, kMiddleX, kY));
            ASSERT_FALSE(lit(before, kMiddleX, kAboveY));
            EXPECT_EQ(front_->scene().stats().batched, 3) << "the row should be one batch";

            c.change(*app_->scene()->Find("/Middle"));
            const RgbaImage after = Run(1, quality);
            EXPECT_EQ(lit(after, kMiddleX, kY), c.middleLit);
            EXPECT_EQ(lit(after, kMiddleX, kAboveY), c.aboveLit);
            EXPECT_TRUE(lit(after, kSideX, kY)) << "its neighbours stay";
            EXPECT_TRUE(lit(after, 2 * kMiddleX - kSideX, kY));
        }
}

TEST_F(StaticBatching, AMovedBoxRejoinsItsBatchOnceStillAndAShownOneComesBack) {
    app_->RegisterScene("row", Row);
    ASSERT_TRUE(app_->LoadNow("row"));
    Run(2);
    eng::Object& middle = *app_->scene()->Find("/Middle");
    middle.transform.localPosition = {4, 2, 6};
    Run(1);
    EXPECT_EQ(front_->scene().stats().batched, 2) << "a moving box is drawn alone";
    // Two seconds still, and it is batched again, where it now stands.
    RgbaImage img = Run(121);
    EXPECT_EQ(front_->scene().stats().batched, 3);
    EXPECT_GT(Brightness(img, kMiddleX - 15, kAboveY - 15, kMiddleX + 15, kAboveY + 15), 60.0);
    EXPECT_LT(Brightness(img, kMiddleX - 15, kY - 15, kMiddleX + 15, kY + 15), 20.0);

    middle.SetActive(false);
    Run(1);
    middle.SetActive(true);
    img = Run(1);
    EXPECT_EQ(front_->scene().stats().batched, 3);
    EXPECT_GT(Brightness(img, kMiddleX - 15, kAboveY - 15, kMiddleX + 15, kAboveY + 15), 60.0);
}

}  // namespace
}  // namespace render
