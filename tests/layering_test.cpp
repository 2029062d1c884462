// The translator is pure bytes in, bytes out: none of its files may include
// the file, console and signal layer or the program's front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(Layering, TranslatorIncludesNothingOfPlatformOrFrontend) {
    const std::filesystem::path translator = std::filesystem::path(KELVORAN_SOURCE_DIR) / "src" / "translator";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(translator)) {
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            if (line.rfind("#include", 0) != 0) continue;
            EXPECT_EQ(line.find("platform/"), std::string::npos) << entry.path() << ":" << number << ": " << line;
            EXPECT_EQ(line.find("frontend/"), std::string::npos) << entry.path() << ":" << number << ": " << line;
        }
        ++files;
    }
    EXPECT_GT(files, 10u);
}

}  // namespace
