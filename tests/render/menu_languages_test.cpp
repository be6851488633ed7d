// Every menu page and HUD text in each of the seven languages: none is left in English where
// the scene has a translation for it, and no button's label spills out of its button once the
// drawing has fitted it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/setup.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/menu/diller.h"
#include "game/progress/PlayerSettings.h"
#include "render/canvas_drawer.h"
#include "render/text_cache.h"

namespace render {
namespace {

// The settings' switches, written by code rather than listed for translation.
const std::set<std::string> kCodeEnglish = {
    "Invert Y: on",      "Invert Y: off",      "Fullscreen: on", "Fullscreen: off",
    "Vertical sync: on", "Vertical sync: off", "Captions: on",   "Captions: off"};

// A label sits either on the button's own object or on its direct child; text nested deeper is not
// counted as a label.
bool OnButton(const eng::Object& o) {
    return o.GetComponent<eng::Button>() || (o.parent() && o.parent()->GetComponent<eng::Button>());
}

// The parameter is the name of the scene to load, so each scene gets an app of its own.
class Languages : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!text_.ok()) GTEST_SKIP() << "no font";
        // Opened in memory before the app is made, so that stored preferences have no part in what
        // the scene shows.
        eng::Prefs::OpenInMemory();
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow(GetParam()));
        app_->Frame(1.0 / 60.0);
    }
    // The language index is shared by the whole process, so it is put back to 0, English, for the
    // tests that follow.
    void TearDown() override { game::diller::hangidil = 0; }
    // Switches every text of the scene to language `dil`, as its button does.
    void Switch(int dil) {
        // DillerGuncelle takes no argument and works from this index, so it must be set first. The
        // settings write their own labels and are shown again afterwards.
        game::diller::hangidil = dil;
        for (game::diller* d : *app_->scene()->ComponentsOfType<game::diller>())
            d->DillerGuncelle();
        for (game::PlayerSettings* s : *app_->scene()->ComponentsOfType<game::PlayerSettings>())
            s->Show();
    }
    // English text -> its string in language `dil`, from the scene's own lists.
    std::map<std::string, std::string> Translations(int dil) {
        std::map<std::string, std::string> out;
        for (game::diller* d : *app_->scene()->ComponentsOfType<game::diller>()) {
            // The order must match the language index and kNames in the test: 0 is English, 1
            // Turkish, up to 6 Portuguese.
            const std::vector<std::string>* lists[] = {&d->english, &d->turkish, &d->russian,
                                                       &d->hintce,  &d->arabian, &d->spanish,
                                                       &d->portugal};
            // Stops at the shorter list, so an English entry without a translation is left out of
            // the map. If two entries share the same English text, the later one wins.
            for (size_t i = 0; i < d->english.size() && i < lists[dil]->size(); ++i)
                out[d->english[i]] = (*lists[dil])[i];
        }
        return out;
    }
    std::unique_ptr<eng::App> app_;
    TextCache text_;
};

TEST_P(Languages, NoTextIsLeftInEnglishAndNoLabelSpillsOutOfItsButton) {
    static const char* kNames[] = {"English", "Turkish", "Russian",   "Hindi",
                                   "Arabic",  "Spanish", "Portuguese"};
    for (int dil = 0; dil < 7; ++dil) {
        SCOPED_TRACE(kNames[dil]);
        Switch(dil);
        const auto translated = Translations(dil);
        int labels = 0;
        for (eng::Text* t : *app_->scene()->ComponentsOfType<eng::Text>()) {
            const std::string where = t->object().path() + " \"" + t->text + "\"";
            if (dil > 0) {
                const auto row = translated.find(t->text);
                // Text counts as untranslated only if the map has a different string for it; a
                // word that is the same in both languages passes, and so does text the lists do
                // not know.
                EXPECT_FALSE(row != translated.end() && row->second != t->text)
                    << where << " is left in English";
                EXPECT_FALSE(kCodeEnglish.count(t->text)) << where << " is left in English";
            }
            if (t->text.empty() || !OnButton(t->object())) continue;
            const auto* rect = t->object().GetComponent<eng::RectTransform>();
            const eng::Rect r = rect->CanvasRect();
            // The font size is in canvas units: 20 at a vertical scale of 1.5 is 30 pixels. The
            // fraction is dropped.
            const int px = static_cast<int>(t->fontSize * rect->CanvasScale().y);
            const int wrap = static_cast<int>(r.w);
            // The width is measured with a wrap of 0 and the height with the text wrapped at the
            // button's width, so the two numbers come from separate renderings.
            const auto measure = [&](int p) {
                return glm::ivec2(text_.Render(t->text, p, 0, TextAlign::Center).width,
                                  text_.Render(t->text, p, wrap, TextAlign::Center).height);
            };
            const int maxW = static_cast<int>(r.w * CanvasDrawer::kLabelWidth);
            const int fitted = CanvasDrawer::FitLabel(px, maxW, static_cast<int>(r.h), measure);
            // Measured again at the size FitLabel chose, so that its answer is checked and not
            // taken on trust.
            const glm::ivec2 drawn = measure(fitted);
            EXPECT_LE(drawn.x, maxW) << where << " spills out of its button at " << fitted << " px";
            EXPECT_LE(drawn.y, static_cast<int>(r.h)) << where << " is taller than its button";
            ++labels;
        }
        // Without this, a scene where no label was found would pass with nothing measured.
        EXPECT_GT(labels, 0);
        // The settings' language buttons light the chosen one.
        if (eng::Object* row = app_->scene()->Find("/Canvas/settings/Panel")) {
            // Each button is compared with the chosen one, which is left out because it would
            // equal itself. Lang0 to Lang6 must all exist once the panel does, as the result of
            // Find is used directly.
            for (int other = 0; other < 7; ++other) {
                const auto* img =
                    row->Find("Lang" + std::to_string(other))->GetComponent<eng::Image>();
                const auto* chosen =
                    row->Find("Lang" + std::to_string(dil))->GetComponent<eng::Image>();
                if (other != dil) EXPECT_NE(img->color, chosen->color) << "Lang" << other;
            }
        }
    }
}

// The lambda makes the scene name the end of the test name, so names added here must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, Languages, ::testing::Values("menu", "newForest", "garden"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace render
