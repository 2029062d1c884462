// Includes run only downwards: a room of src/ includes its own headers and
// those of the rooms it is linked to in CMakeLists.txt (and the rooms below
// those), whatever way the #include is spelt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RoomGraph = std::map<std::string, std::set<std::string>>;  // room -> the rooms it links

const fs::path sourceRoot = fs::path(KELVORAN_SOURCE_DIR) / "src";

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rooms and their links, as kelvoran_room and kelvoran_program declare them.
RoomGraph ReadRoomGraph(const std::string& cmake) {
    RoomGraph graph;
    const std::regex declaration(
        R"(kelvoran_(?:room|program)\(\s*(?:[\w-]+\s+(?=\w+\s+(?:BELOW|SOURCES)))?(\w+)\s+(?:BELOW\s+([\w\s]*?)\s*)?SOURCES)");
    for (std::sregex_iterator match(cmake.begin(), cmake.end(), declaration), end; match != end; ++match) {
        std::istringstream below((*match)[2].str());
        std::set<std::string>& links = graph[(*match)[1].str()];
        for (std::string room; below >> room;) links.insert(room);
    }
    return graph;
}

// The room itself and every room below it.
std::set<std::string> ReachableRooms(const RoomGraph& graph, const std::string& room) {
    std::set<std::string> reached{room};
    std::vector<std::string> next{room};
    while (!next.empty()) {
        std::string current = next.back();
        next.pop_back();
        auto links = graph.find(current);
        if (links == graph.end()) continue;
        for (const std::string& below : links->second)
            if (reached.insert(below).second) next.push_back(below);
    }
    return reached;
}

// The room an include names: its first folder, or the including file's own
// room for a name found beside it ("colour.h", "../screen/page.h").
std::string IncludedRoom(const fs::path& includingFile, const std::string& name) {
    fs::path beside = (includingFile.parent_path() / name).lexically_normal();
    if (fs::exists(beside)) {
        fs::path relative = beside.lexically_relative(sourceRoot);
        return relative.empty() || *relative.begin() == ".." ? "" : relative.begin()->string();
    }
    return name.substr(0, name.find('/') == std::string::npos ? 0 : name.find('/'));
}

struct Include {
    int line;
    std::string name;
    bool system;  // <...>
};

// Every #include of the text, however spelt: blanks before and after the #,
// none before the name, <...> or "...".
std::vector<Include> IncludesOf(const std::string& text) {
    std::vector<Include> includes;
    const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, directive)) includes.push_back({number, match[2], match[1] == "<"});
    }
    return includes;
}

// The includes of a file in the room that reach a room not below it.
std::vector<std::string> UpwardIncludes(const RoomGraph& graph, const std::string& room, const fs::path& file,
                                        const std::string& text) {
    std::set<std::string> allowed = ReachableRooms(graph, room);
    std::vector<std::string> faults;
    for (const Include& include : IncludesOf(text)) {
        std::string target = IncludedRoom(file, include.name);
        // A standard or system header names no room of ours.
        if (include.system && graph.count(target) == 0) continue;
        if (allowed.count(target) == 0)
            faults.push_back(file.string() + ":" + std::to_string(include.line) + ": " + include.name);
    }
    return faults;
}

const RoomGraph& Graph() {
    static const RoomGraph graph = ReadRoomGraph(ReadFile(fs::path(KELVORAN_SOURCE_DIR) / "CMakeLists.txt"));
    return graph;
}

TEST(Layering, EveryRoomIsDeclaredAndLinksOnlyDownwards) {
    const RoomGraph& graph = Graph();
    for (const char* room :
         {"base", "translator", "screen", "sauce", "platform", "art_source", "cli", "conversion", "frontend", "viewer"})
        EXPECT_EQ(graph.count(room), 1u) << room;
    for (const auto& entry : fs::directory_iterator(sourceRoot)) {
        if (!entry.is_directory()) continue;
        EXPECT_EQ(graph.count(entry.path().filename().string()), 1u) << entry.path();
    }
    for (const auto& [room, links] : graph) {
        EXPECT_EQ(links.count(room), 0u) << room;
        for (const std::string& below : links) {
            EXPECT_EQ(graph.count(below), 1u) << room << " links the unknown room " << below;
            EXPECT_EQ(ReachableRooms(graph, below).count(room), 0u) << room << " and " << below << " form a circle";
        }
    }
}

TEST(Layering, EveryFileIncludesOnlyItsOwnRoomAndTheRoomsBelow) {
    std::size_t files = 0;
    for (const auto& [room, links] : Graph()) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / room)) {
            if (!entry.is_regular_file()) continue;
            for (const std::string& fault : UpwardIncludes(Graph(), room, entry.path(), ReadFile(entry.path())))
                ADD_FAILURE() << fault;
            ++files;
        }
    }
    EXPECT_GT(files, 60u);
}

TEST(Layering, EverySpellingOfAnUpwardIncludeIsFound) {
    const fs::path colour = sourceRoot / "translator" / "colour.cpp";
    // clang-format off
    const std::vector<std::string> planted = {
        "#include \"screen/page.h\"",
        "# include \"platform/console.h\"",
        "#include<platform/files.h>",
        "  #  include   <frontend/program_run.h>",
        "\t#include\t\"cli/reporter.h\"  // a comment",
        "#include \"../screen/page.h\"",
        "#include \"../frontend/file_names.h\"",
    };
    // clang-format on
    for (const std::string& line : planted) {
        EXPECT_EQ(UpwardIncludes(Graph(), "translator", colour, "#include <cstdint>\n" + line + "\n").size(), 1u)
            << line;
    }
    const std::vector<std::string> allowed = {"#include \"translator/colour.h\"", "#include \"base/attribute.h\"",
                                              "#include \"colour.h\"", "#include <vector>",
                                              "// #include \"screen/page.h\""};
    for (const std::string& line : allowed) {
        EXPECT_TRUE(UpwardIncludes(Graph(), "translator", colour, line).empty()) << line;
    }
}

}  // namespace
