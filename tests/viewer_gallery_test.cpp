// kelvoran-view --gallery: the page and its pictures in a folder. The
// browser's view of it is gallery_chromium_test.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decoded_png.h"
#include "program_runner.h"

namespace {

RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ViewerGallery, APageOfSourcesAndConversions) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "out");
    WriteFile(folder / "menu.ans", "\x1b[1;33mMenu");
    WriteFile(folder / "out/menu.avt", "\x16\x01\x0eMenu");
    WriteFile(folder / "x&<y>.ans", "\x1b[31mred");
    WriteFile(folder / "out/x&<y>.avt", "\x16\x01\x02red");
    WriteFile(folder / "alone.ans", "alone");
    RunResult run =
        View({"--gallery", "page", "menu.ans", "x&<y>.ans", "alone.ans", "out/menu.avt", "out/x&<y>.avt"}, folder.path);
    EXPECT_EQ(run.status, 1) << run.console;  // a pair differs
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(FolderEntries(folder / "page"),
              (std::vector<std::string>{"alone.png", "index.html", "menu.vs.avt.png", "x&<y>.vs.avt.png"}));
    std::string page = ReadFile(folder / "page/index.html");
    EXPECT_TRUE(Holds(page, "<title>Gallery: 5 files, 2 pairs, 1 differing</title>"));
    EXPECT_TRUE(
        Holds(page, "<p class=\"verdict same\" data-source=\"menu.ans\" data-converted=\"out/menu.avt\">same</p>"));
    EXPECT_TRUE(Holds(page,
                      "<p class=\"verdict differs\" data-source=\"x&amp;&lt;y&gt;.ans\" "
                      "data-converted=\"out/x&amp;&lt;y&gt;.avt\">3 cells differ</p>"));
    EXPECT_TRUE(Holds(page, "out/menu.avt: 7 bytes (63 % of the source, 4 bytes saved)"));
    EXPECT_TRUE(Holds(page, "<img src=\"x%26%3Cy%3E.vs.avt.png\""));
    EXPECT_FALSE(Holds(page, "http"));  // nothing from outside
    // The lone file's thumbnail, 320 pixels wide; a pair side by side at full size.
    EXPECT_EQ(DecodePng(ReadFile(folder / "page/alone.png")).width, 320);
    EXPECT_EQ(DecodePng(ReadFile(folder / "page/menu.vs.avt.png")).width, (2 * 80 + 2) * 8);

    // Made again over itself, and with all the pairs the same.
    EXPECT_EQ(View({"--gallery", "page", "menu.ans", "out/menu.avt"}, folder.path).status, 0);
}

TEST(ViewerGallery, Refusals) {
    TemporaryFolder folder;
    WriteFile(folder / "a.ans", "a");
    WriteFile(folder / "index.html", "art named like the page");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string console;
    };
    const std::string again = "\nTry 'kelvoran-view --help'.\n";
    const std::vector<Case> cases = {
        {{"--gallery", "a.ans", "a.ans"}, 2, "kelvoran-view: a.ans: Not a directory\n"},
        {{"--gallery", "none/deeper", "a.ans"}, 2, "kelvoran-view: none/deeper: No such file or directory\n"},
        {{"--gallery", ".", "index.html"}, 2, "kelvoran-view: ./index.html: is the file being read\n"},
        {{"--gallery", "g", "--png", "a.ans"},
         2,
         "kelvoran-view: --gallery makes its own page and pictures: no --png, --gif, --ansi, --compare, --info, -o "
         "or -t" +
             again},
    };
    for (const Case& c : cases) {
        RunResult run = View(c.arguments, folder.path);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        EXPECT_EQ(run.console, c.console);
    }
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"a.ans", "index.html"}));
}

}  // namespace
