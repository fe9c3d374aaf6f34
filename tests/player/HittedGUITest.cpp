// The hit flash: which images light up and how they fade.
#include "combat/CombatTestKit.h"

#include "player/HittedGUI.h"
#include "ui/Image.h"

namespace {

using combat_test::CombatWorld;

// Builds a HUD whose flash component refers to a chosen number of transparent images, then checks
// which of them light up on a hit and how they fade. Flash keeps the component and the images in
// child order, so a test can hit through gui and read the result from the colours.
struct Flash {
    CombatWorld w;
    HittedGUI* gui = nullptr;
    std::vector<ts::Image*> images;

    explicit Flash(int count, uint64_t seed = 1) : w(seed) {
        ts::Json children = ts::Json::array();
        ts::Json paths = ts::Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string name = "img" + std::to_string(i);
            children.push_back(
                {{"name", name}, {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 0}}}}}});
            paths.push_back("HUD/" + name);
        }
        ts::Object* hud =
            w.build({{"name", "HUD"},
                     {"components", {{{"type", "HittedGUI"}, {"flashImages", paths}}}},
                     {"children", children}});
        gui = hud->getComponent<HittedGUI>();
        for (ts::Object* child : hud->children())
            images.push_back(child->getComponent<ts::Image>());
    }
    // Counts images at exactly full alpha, so a fading one isn't lit; `from` skips the first ones.
    int lit(size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < images.size(); ++i)
            n += images[i]->color.a == 1.0f;
        return n;
    }
};

TEST(HittedGUIFlash, FadesWithoutAClamp) {
    Flash f(5);
    // Raises the cap on a frame's time so that the 0.5 s steps below count in full.
    f.w.engine.time().maximumDeltaTime = 0.5f;
    f.images[2]->color = {1, 1, 1, 0.5f};
    // Each 0.5 s step takes off 0.3: 0.5, 0.2, -0.1. The second step passes zero without being
    // clamped, and the third leaves the alpha there because it is no longer positive.
    for (float alpha : {0.2f, -0.1f, -0.1f}) {
        f.w.frames(1, 0.5f);
        EXPECT_NEAR(f.images[2]->color.a, alpha, ts::test::kTight);
        EXPECT_EQ(f.images[2]->color.r, 1.0f);
    }
    EXPECT_EQ(f.images[0]->color.a, 0.0f) << "unlit images stay dark";
}

TEST(HittedGUIFlash, MissileLightsEveryImage) {
    Flash f(8);
    f.w.frames(1);
    f.gui->HittedMissile();
    EXPECT_EQ(f.lit(), 8);
}

TEST(HittedGUIFlash, BulletLightsAtMostTwoOfTheFirstFive) {
    Flash f(8, 3);
    f.w.frames(1);
    int ones = 0;
    for (int hit = 0; hit < 50; ++hit) {
        // Darkens everything before each hit, so the counts below belong to that hit alone.
        for (ts::Image* i : f.images)
            i->color = {1, 1, 1, 0};
        f.gui->HittedBullet();
        EXPECT_GE(f.lit(), 1);
        EXPECT_LE(f.lit(), 2);
        EXPECT_EQ(f.lit(5), 0);
        // Counts the hits that lit a single image.
        ones += f.lit() == 1;
    }
    EXPECT_LT(ones, 50) << "two distinct picks are the usual case";
}

TEST(HittedGUIFlash, ShortListFlashesWhatItHas) {
    Flash f(2, 5);
    f.w.frames(1);
    // Repeated hits bring different random picks to a list shorter than five.
    for (int hit = 0; hit < 20; ++hit)
        f.gui->HittedBullet();
    EXPECT_LE(f.lit(), 2);
}

} // namespace
