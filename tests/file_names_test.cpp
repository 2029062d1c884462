/*
 * Checks how file name arguments are completed, turned into destination names and compared, mostly
 * through tables of arguments and expected results.
 */
#include "frontend/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    std::string argument;
    std::string extension;
    std::string result;
};

// A dot anywhere keeps the argument as it is: "OUT." has its dot already, and in "../ART/PIC" the
// folder's dots count too.
TEST(FileNames, DefaultExtension) {
    // clang-format off
    const std::vector<NameCase> cases = {
        {"PIC", "ans", "PIC.ans"},
        {"PIC.ANS", "ans", "PIC.ANS"},
        {"OUT", "avt", "OUT.avt"},
        {"OUT.", "avt", "OUT."},
        {"../ART/PIC", "ans", "../ART/PIC"},
        {"", "ans", ".ans"},
    };
    // clang-format on
    for (const NameCase& c : cases) EXPECT_EQ(WithDefaultExtension(c.argument, c.extension), c.result) << c.argument;
}

TEST(FileNames, LongNamesAreNeverCut) {
    std::string name(300, 'p');
    EXPECT_EQ(WithDefaultExtension(name, "ans"), name + ".ans");
    EXPECT_EQ(DerivedDestinationName(name + ".ans", "avt"), name + ".avt");
}

// The first dot is sought in the whole path, folders included, so "my.art/PIC.ANS" becomes
// "my.avt" and a path starting with a dot leaves only ".avt".
TEST(FileNames, DerivedDestinationEndsAtTheFirstDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PIC.ans", "PIC.avt"}, {"PIC.ANS", "PIC.avt"},       {"PIC.tar.gz", "PIC.avt"}, {"../ART/PIC.ANS", ".avt"},
        {"./PIC.ANS", ".avt"},  {"my.art/PIC.ANS", "my.avt"}, {"PIC.", "PIC.avt"},
    };
    for (const auto& [source, destination] : cases)
        EXPECT_EQ(DerivedDestinationName(source, "avt"), destination) << source;
}

TEST(FileNames, NamesCompareWithoutCase) {
    EXPECT_TRUE(SameNameIgnoringCase("PIC.AVT", "PIC.avt"));
    EXPECT_TRUE(SameNameIgnoringCase("pic.ans", "PIC.ANS"));
    EXPECT_FALSE(SameNameIgnoringCase("PIC.ANS", "PIC.avt"));
    // A name that is merely the start of the other is no match.
    EXPECT_FALSE(SameNameIgnoringCase("PIC.AVT", "PIC.AVTX"));
}

}  // namespace
