// Text pictures without a window: which font draws what, and in which direction.
#include "render/text_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {
namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        if (!text.ok()) GTEST_SKIP() << "no DejaVu Sans";
        if (text.fontPaths().size() < 2) GTEST_SKIP() << "no fallback font (scripts/deps.sh)";
    }
    // How many columns of the picture have ink, in [x0, x1).
    static int InkColumns(const RgbaImage& img, int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < img.height; ++y)
                if (img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 128) {
                    ++n;
                    break;
                }
        return n;
    }
    TextCache text;
};

TEST_F(Text, RunsChangeWhereTheMainFontLacksTheCharactersOrTheDirectionTurns) {
    struct Run {
        std::string utf8;
        bool fallback;
        bool rtl;
        std::string script;
    };
    struct Case {
        const char* text;
        std::vector<Run> runs;
    } cases[] = {
        {"Karanlık ğüş", {{"Karanlık ğüş", false, false, ""}}},
        {"Русский", {{"Русский", false, false, ""}}},
        {"हिन्दी", {{"हिन्दी", true, false, "Deva"}}},
        {"العربية", {{"العربية", false, true, "Arab"}}},
        // Digits and brackets among Hindi stay in the Hindi font, at its size.
        {"(हिन्दी) 7", {{"(हिन्दी) 7", true, false, "Deva"}}},
        {"Play: हिन्दी", {{"Play: ", false, false, ""}, {"हिन्दी", true, false, "Deva"}}},
        {"  ", {{"  ", false, false, ""}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = text.Runs(c.text, 32);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].utf8, c.runs[i].utf8) << c.text;
            EXPECT_EQ(runs[i].font > 0, c.runs[i].fallback) << c.text << " run " << i;
            EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rtl) << c.text << " run " << i;
            EXPECT_EQ(std::string(runs[i].script), c.runs[i].script) << c.text << " run " << i;
        }
    }
    EXPECT_EQ(text.Runs("a\xff"
                        "b",
                        32)
                  .size(),
              1u)
        << "a broken byte is a box, not a stop";
}

TEST_F(Text, MixedScriptsShareOneLineAndWrapBetweenWords) {
    const RgbaImage one = text.Render("Play हिन्दी", 32, 0, TextAlign::Left);
    ASSERT_GT(one.width, 0);
    EXPECT_LT(one.height, 80) << "one line";
    // Ink in the Latin half and in the Devanagari half.
    EXPECT_GT(InkColumns(one, 0, one.width / 3), 10);
    EXPECT_GT(InkColumns(one, one.width * 2 / 3, one.width), 10);

    const RgbaImage wrapped = text.Render("Play हिन्दी Play", 32, 90, TextAlign::Center);
    EXPECT_GE(wrapped.height, 3 * 32) << "three lines";
    EXPECT_LE(wrapped.width, 120);
}

TEST_F(Text, ARightToLeftLineStartsAtTheRight) {
    // The number after an Arabic word is read last, so it stands at the left end.
    const RgbaImage rtl = text.Render("العربية 7", 32, 0, TextAlign::Left);
    ASSERT_GT(rtl.width, 40);
    const RgbaImage seven = text.Render("7", 32, 0, TextAlign::Left);
    // The left part of the line holds just the "7": ink then a gap of a space.
    EXPECT_GT(InkColumns(rtl, 0, seven.width), 3);
    EXPECT_EQ(InkColumns(rtl, seven.width, seven.width + 6), 0);
}

TEST_F(Text, AnArabicLineWithNumbersAndBracketsIsDrawnInReadingOrderFromTheRight) {
    // Runs from left to right as drawn. A right-to-left run keeps its reading order; the
    // shaper lays it out from the right and mirrors its brackets.
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, bool>> runs;  // text, right to left
    } cases[] = {
        {"الشخصيات (5)", {{")", true}, {"5", false}, {"الشخصيات (", true}}},
        {"عملات: 1,250", {{"1,250", false}, {"عملات: ", true}}},
        {"اليوم 1", {{"1", false}, {"اليوم ", true}}},
        // The sign leads the number in reading order, so it stands at the number's right.
        {"+50 عملة", {{" عملة", true}, {"50", false}, {"+", true}}},
        {"250 عملة", {{" عملة", true}, {"250", false}}},
        {"Level 2 (new)", {{"Level 2 (new)", false}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = text.Runs(c.text, 32);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].utf8, c.runs[i].first) << c.text << " run " << i;
            EXPECT_EQ(runs[i].rightToLeft, c.runs[i].second) << c.text << " run " << i;
        }
    }

    // Drawn: the left end of the line is "(5)" as a left-to-right line draws it, once.
    const RgbaImage line = text.Render("الشخصيات (5)", 32, 0, TextAlign::Left);
    const RgbaImage number = text.Render("(5)", 32, 0, TextAlign::Left);
    ASSERT_GT(line.width, number.width + 40);
    int differing = 0;
    for (int y = 0; y < std::min(line.height, number.height); ++y)
        for (int x = 0; x < number.width; ++x) {
            const auto at = [&](const RgbaImage& img) {
                return img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 128;
            };
            differing += at(line) != at(number);
        }
    EXPECT_LT(differing, number.width * number.height / 50);
    const int gap = InkColumns(line, number.width, number.width + 4);
    EXPECT_EQ(gap, 0) << "a space between the number and the word";
}

}  // namespace
}  // namespace render
