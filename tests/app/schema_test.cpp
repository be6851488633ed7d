// `karanlik schema` describes the scene files the game ships: every scene and prefab in
// content/ passes it, and a wrong type for a field or an unknown component does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {
namespace fs = std::filesystem;

// Built from the source folder macro, so the validator is found whatever directory the test runs
// in, as long as that macro holds a full path.
const std::string kValidate = std::string(KARANLIK_SOURCE_DIR) + "/tests/app/schema/validate.py";

// What one validator run left behind: `code` is its exit status, or -1 when no pipe could be
// opened or the process did not exit normally, and `out` is what it printed to standard output.
struct Validation {
    int code;
    std::string out;
};

// Runs the validator (python3-jsonschema) on `files` against the printed schema.
Validation Validate(const fs::path& schema, const std::string& files) {
    // `files` is pasted in as it stands, so it can hold several arguments, and the caller must put
    // the quotes around each path.
    const std::string cmd = "python3 '" + kValidate + "' '" + schema.string() + "' " + files;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // Closing comes after the read loop has reached the end of the output: pclose waits for the
    // process, which could otherwise block on a full pipe.
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked; an end by signal
    // gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Each test gets its own temporary folder with a freshly printed schema in it, so the tests check
// what the program prints now.
class Schema : public ::testing::Test {
protected:
    void SetUp() override {
        const auto run = test_support::RunKaranlik("schema > '" + file.string() + "'");
        ASSERT_EQ(run.code, 0);
    }
    TempDir dir;
    // Declared after `dir` because members are initialised in order and this one is built from it.
    fs::path file = dir / "scene.schema.json";
};

TEST_F(Schema, EveryShippedSceneAndPrefabPasses) {
    std::string files;
    int count = 0;
    for (const char* folder : {"scenes", "prefabs"})
        for (auto& e : fs::directory_iterator(fs::path(KARANLIK_SOURCE_DIR) / "content" / folder))
            if (e.path().extension() == ".json") {
                // The leading space separates the paths, and the quotes keep a path with spaces as
                // one argument.
                files += " '" + e.path().string() + "'";
                ++count;
            }
    // Keeps the test from passing on nothing: with wrong or nearly empty folders there would be no
    // files to reject.
    ASSERT_GT(count, 10);
    const Validation v = Validate(file, files);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out, "");
}

// Each planted file holds one mistake, and `says` is the part of the validator's message that must
// name it, with the place written as a path such as /objects/0/components/0/speed.
TEST_F(Schema, APlantedMistakeIsRejected) {
    struct Planted {
        const char* name;
        const char* text;
        const char* says;
    };
    // The last text is a prefab, with components at the top level, and it carries a // comment, so
    // the validator has to get past the comment to report "sped".
    const Planted planted[] = {
        {"wrong_type.json",
         R"({"objects": [{"name": "A", "components": [{"type": "NavAgent", "speed": "fast"}]}]})",
         "/objects/0/components/0/speed: 'fast' is not of type 'number'"},
        {"unknown_component.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Porbe"}]}]})",
         "/objects/0/components/0/type: 'Porbe' is not one of"},
        {"out_of_range.json",
         R"({"objects": [{"name": "A", "components": [{"type": "NavAgent", "speed": -1}]}]})",
         "/objects/0/components/0/speed: -1 is less than the minimum of 0"},
        {"unknown_field_in_prefab.json",
         R"({"name": "A", // a prefab
             "components": [{"type": "NavAgent", "sped": 1}]})",
         "'sped' was unexpected"},
    };
    for (const Planted& p : planted) {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the validator opens it.
        std::ofstream(dir / p.name) << p.text;
        const Validation v = Validate(file, "'" + (dir / p.name).string() + "'");
        // Python also exits with 1 on an uncaught exception, so the code alone proves little and
        // the message is checked as well.
        EXPECT_EQ(v.code, 1) << p.name << "\n" << v.out;
        EXPECT_NE(v.out.find(p.says), std::string::npos) << p.name << "\n" << v.out;
    }
}

TEST(ComponentsJson, GivesEachFieldsTypeUnitAndRange) {
    const auto run = test_support::RunKaranlik("components --json NavAgent Button");
    ASSERT_EQ(run.code, 0);
    // Looks for fragments instead of comparing the whole text, so the order of components and
    // fields is free to change.
    for (const char* part :
         {R"("name": "NavAgent")", R"("name": "speed")", R"("unit": "m/s")",
          R"("exclusiveMinimum": 0.0)", R"("text": "above 0")", R"("type": "array of bindings")",
          R"("name": "Click")", R"("takesValue": false)"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin\n" << run.out;
    // 2>&1 joins the error stream to the captured output, so the message is found on either
    // stream.
    const auto unknown = test_support::RunKaranlik("components --json Nope 2>&1");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.out.find("Nope: no such component"), std::string::npos) << unknown.out;
}

}  // namespace
