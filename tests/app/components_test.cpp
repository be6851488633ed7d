// `karanlik components` is the designer's list of what a scene can use, from the reflection
// data: one component shown whole, and a name it does not know.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/test_support.h"

namespace {

// `components args` succeeds and prints each of `lines` whole.
void ExpectLines(const std::string& args, std::initializer_list<const char*> lines) {
    SCOPED_TRACE("components " + args);
    const auto run = test_support::RunKaranlik("components " + args + " 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    for (const char* line : lines)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

TEST(Components, ShowsFieldsWithTheirKindStaticsAndHandlers) {
    ExpectLines("keys", {
                            "keys\n",
                            "  field    loadingekran   ref Object (configuration, required)\n",
                            "  field    brooms         ref Text (configuration, optional)\n",
                            "  field    tiklama        bool (state)\n",
                            "  static   anahtarsayisi  int\n",
                            "  handler  BitirmeOyunTik()\n",
                        });
}

// A number's unit and the values it may take stand beside it, as `check` enforces them.
TEST(Components, ShowsEachNumbersUnitAndRange) {
    ExpectLines("NavAgent AudioSource AyakSesleri",
                {
                    "  field    speed             float (configuration)  m/s, at least 0\n",
                    "  field    acceleration      float (configuration)  m/s², above 0\n",
                    "  field    angularSpeed      float (configuration)  degrees/s\n",
                    "  field    volume        float (configuration)  0 to 1\n",
                    "  field    loop          bool (configuration)\n",
                    "  field    adim        float (configuration)  m, above 0\n",
                });
}

TEST(Components, ListsEveryRegisteredComponentAndRefusesAnUnknownName) {
    const auto all = test_support::RunKaranlik("components 2>&1");
    EXPECT_EQ(all.code, 0);
    for (const char* name : {"\nkeys\n", "\ndurdurma\n", "\nAudioSource\n", "\nkapi2\n"})
        EXPECT_NE(all.out.find(name), std::string::npos) << name;
    const auto unknown = test_support::RunKaranlik("components nosuch 2>&1");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.out, "nosuch: no such component\n");
}

}  // namespace
