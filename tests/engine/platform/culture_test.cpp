/*
 * Checks how each culture writes and reads dates, how it writes whole numbers, and how the culture
 * in use is picked. Formatting and parsing are tested as a pair: fixed texts first, then a round
 * trip through every culture, then texts that must be refused. The last test changes the process's
 * environment and current culture, so it saves the variables first and restores them at its end.
 */
#include "engine/platform/culture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/test_support.h"

namespace {

using eng::Culture;
using eng::DateTime;

using test_support::At;

TEST(Culture, FormatsAndParsesTheGeneralDateTimeForm) {
    struct Case {
        const char* culture;
        DateTime when;
        const char* text;
    };
    const DateTime evening = At(2026, 12, 23, 21, 35, 58);
    // Single-digit fields and hour 0 show what a culture pads and how it writes midnight: the hour
    // is 12 with AM in en-US, 0 in ru-RU and 00 in tr-TR, while tr-TR leaves the day as a bare 5.
    const DateTime morning = At(2027, 1, 5, 0, 7, 9);
    for (const Case& c : {
             Case{"en-US", evening, "12/23/2026 9:35:58 PM"},
             Case{"en-US", morning, "1/5/2027 12:07:09 AM"},
             Case{"en-US", At(2027, 1, 5, 12, 0, 0), "1/5/2027 12:00:00 PM"},
             Case{"tr-TR", evening, "23.12.2026 21:35:58"},
             Case{"tr-TR", morning, "5.01.2027 00:07:09"},
             Case{"ru-RU", morning, "05.01.2027 0:07:09"},
             Case{"es-ES", morning, "05/01/2027 0:07:09"},
             Case{"pt-BR", morning, "05/01/2027 00:07:09"},
             Case{"hi-IN", evening, "23-12-2026 21:35:58"},
             Case{"ar-AE", evening, "23/12/2026 09:35:58 م"},
             Case{"ar-AE", morning, "05/01/2027 12:07:09 ص"},
         }) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        const Culture* culture = Culture::Find(c.culture);
        // Stops the test here, since the next lines dereference the pointer.
        ASSERT_NE(culture, nullptr);
        EXPECT_EQ(culture->FormatDateTime(c.when), c.text);
        // An empty result is unequal to any date, so a refused parse fails here too.
        EXPECT_EQ(culture->ParseDateTime(c.text), c.when);
    }
}

TEST(Culture, EveryCultureReadsBackWhatItWrites) {
    // Midnight and half past noon are both written with hour 12 on a 12-hour clock, so a lost or
    // swapped AM/PM mark would bring the time back twelve hours off.
    const DateTime times[] = {At(2024, 2, 29, 23, 59, 59), At(1, 1, 1, 0, 0, 0),
                              At(2026, 7, 14, 12, 30, 1), At(9999, 12, 31, 11, 0, 0)};
    for (const Culture& c : Culture::All())
        for (const DateTime& t : times) {
            SCOPED_TRACE(c.name + " " + c.FormatDateTime(t));
            EXPECT_EQ(c.ParseDateTime(c.FormatDateTime(t)), t);
        }
}

TEST(Culture, ParseRefusesAnyTextItDoesNotFullyAccept) {
    struct Case {
        const char* culture;
        const char* text;
    };
    for (const Case& c : {
             // Parsing must match the whole text exactly. A leading or doubled space, trailing
             // text, a two-digit year, hour 13 beside PM and 24:00:00 are refused rather than
             // corrected.
             Case{"en-US", ""},
             Case{"en-US", "12/23/2026"},
             Case{"en-US", "12/23/2026 9:35:58"},  // no AM/PM
             Case{"en-US", "12/23/2026 9:35:58 PM extra"},
             Case{"en-US", " 12/23/2026 9:35:58 PM"},
             Case{"en-US", "13/23/2026 9:35:58 PM"},  // month 13
             Case{"en-US", "2/30/2026 9:35:58 PM"},   // no 30 February
             Case{"en-US", "2/29/2026 9:35:58 PM"},   // not a leap year
             Case{"en-US", "12/23/2026 13:35:58 PM"},
             Case{"en-US", "12/23/26 9:35:58 PM"},
             Case{"en-US", "23.12.2026 21:35:58"},  // another culture's text
             Case{"tr-TR", "12/23/2026 9:35:58 PM"},
             Case{"tr-TR", "23.12.2026 24:00:00"},
             Case{"tr-TR", "23.12.2026 21:60:00"},
             Case{"tr-TR", "23.12.2026 21:35:5x"},
             Case{"tr-TR", "23.12.2026  21:35:58"},
             Case{"ru-RU", "32.12.2026 1:00:00"},
             Case{"pt-BR", "00/12/2026 10:00:00"},
         }) {
        SCOPED_TRACE(std::string(c.culture) + " \"" + c.text + "\"");
        EXPECT_FALSE(Culture::Find(c.culture)->ParseDateTime(c.text).has_value());
    }
}

TEST(Culture, WholeNumbers) {
    struct Case {
        const char* culture;
        double value;
        const char* n0;
        const char* f0;
    };
    // FormatN0 groups digits and FormatF0 does not, but both round alike. Grouping is more than a
    // choice of separator: hi-IN takes three digits from the right and then pairs, so 12345678
    // becomes 1,23,45,678, and ru-RU separates with a no-break space.
    for (const Case& c : {
             Case{"en-US", 2500, "2,500", "2500"},
             Case{"tr-TR", 2500, "2.500", "2500"},
             Case{"es-ES", 1234567, "1.234.567", "1234567"},
             Case{"ru-RU", 2500, "2\u00A0500", "2500"},
             Case{"hi-IN", 12345678, "1,23,45,678", "12345678"},
             Case{"en-US", 0, "0", "0"},
             Case{"en-US", 999, "999", "999"},
             Case{"en-US", 1000, "1,000", "1000"},
             Case{"en-US", 2.5, "3", "3"},  // half away from zero
             Case{"en-US", -2.5, "-3", "-3"},
             Case{"en-US", 0.49, "0", "0"},
             Case{"en-US", -0.4, "0", "0"},  // never "-0"
             Case{"en-US", -0.0, "0", "0"},
             Case{"en-US", -1234.5, "-1,235", "-1235"},
             Case{"en-US", 99.9, "100", "100"},
         }) {
        SCOPED_TRACE(std::string(c.culture) + " " + std::to_string(c.value));
        const Culture* culture = Culture::Find(c.culture);
        EXPECT_EQ(culture->FormatN0(c.value), c.n0);
        EXPECT_EQ(culture->FormatF0(c.value), c.f0);
    }
}

TEST(Culture, IsChosenFromTheOptionThenTheEnvironment) {
    // Copied into strings because later setenv calls may invalidate what getenv returned. An unset
    // variable is kept as an empty string and unset again at the end.
    const std::string oldAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    const std::string oldLang = getenv("LANG") ? getenv("LANG") : "";
    // The two variables name different cultures, so the result shows which one was used: LC_ALL
    // comes before LANG, and an option before both.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    setenv("LANG", "tr_TR.UTF-8", 1);
    EXPECT_EQ(Culture::Choose("pt-BR").name, "pt-BR");
    EXPECT_EQ(Culture::Choose("").name, "ru-RU");
    unsetenv("LC_ALL");
    EXPECT_EQ(Culture::Choose("").name, "tr-TR");
    EXPECT_EQ(Culture::Current().name, "tr-TR");
    // This value names no culture in the list, so the choice falls back to en-US, and an unknown
    // option ends there as well.
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(Culture::Choose("").name, "en-US");
    EXPECT_EQ(Culture::Choose("xx-YY").name, "en-US");
    // A bare language code finds its full culture, and Set below accepts an underscore in place of
    // the hyphen.
    EXPECT_EQ(Culture::Find("es")->name, "es-ES");
    // A refused name leaves the current culture as it was.
    EXPECT_FALSE(Culture::Set("klingon"));
    EXPECT_EQ(Culture::Current().name, "en-US");
    EXPECT_TRUE(Culture::Set("hi_IN"));
    EXPECT_EQ(Culture::Current().name, "hi-IN");
    Culture::Set("en-US");
    oldAll.empty() ? unsetenv("LC_ALL") : setenv("LC_ALL", oldAll.c_str(), 1);
    oldLang.empty() ? unsetenv("LANG") : setenv("LANG", oldLang.c_str(), 1);
}

}  // namespace
