// Which reader a model file goes to: by its first bytes where they say a format, else by
// its name's extension.
#include "import/model_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the choice of a reader without reading a model: byte strings built here go to
// formatOfContent and looksLikeObjText, and bare paths go to formatOfExtension. Each table pairs
// an input with the expected format name or verdict, and nameOf turns a missing format into text,
// so matches and refusals are compared alike. The last test holds the format table against the
// README row by row.
std::string word(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A binary STL of `triangles` zeroed triangles; its 80-byte header reads `header`.
std::string binaryStl(uint32_t triangles, std::string header = "binary") {
    // Padding or cutting to 80 keeps the count at offset 80, whatever the header's length.
    header.resize(80, ' ');
    // The size is 84 + 50 per triangle, so two triangles make 184 bytes. The count is in the
    // host's byte order, which is the file's on a little-endian machine.
    return header + word(triangles) + std::string(50 * size_t(triangles), '\0');
}

const char* nameOf(const ModelFormat* format) {
    return format ? format->name : "none";
}

} // namespace

TEST(FormatOfContent, TellsEachSignatureAndNothingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* format;
    };
    // 2 + 4 + 4 bytes make the 10 that the chunk states. The explicit length keeps the zero bytes,
    // at which a plain literal would end.
    const std::string text3ds =
        "MM" + word(10) + std::string("\x02\0\x0a\0", 4); // a chunk as long as the file
    const Case cases[] = {
        {"binary glTF", "glTF" + word(2) + word(12), "binary glTF"},
        {"glTF JSON", "\xEF\xBB\xBF  {\n \"asset\": {\"version\": \"2.0\"}}", "glTF 2.0"},
        {"JSON that is no glTF", "{\"name\": \"x\"}", "none"},
        {"binary STL", binaryStl(2), "STL"},
        // Exporters write "solid" into binary headers too: the size decides.
        {"binary STL whose header says solid", binaryStl(1, "solid x"), "STL"},
        {"binary STL one byte short", binaryStl(2).substr(0, 84 + 99), "none"},
        {"ASCII STL", "solid cube\n  facet normal 0 0 1\n", "STL"},
        {"an empty ASCII STL", "solid\nendsolid\n", "STL"},
        {"solid without facets", "solid ground\nv 1 2 3\n", "none"},
        {"PLY", "ply\r\nformat ascii 1.0\n", "PLY"},
        {"PLY-like word", "plyx\n", "none"},
        {"OFF", "OFF\n8 6 0\n", "OFF"},
        {"OFF with its vertex letters", "STCNOFF 8 6 0\n", "OFF"},
        {"a word ending in OFF", "TAKEOFF\n", "none"},
        {"COLLADA", "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"x\">", "COLLADA"},
        {"other XML", "<?xml version=\"1.0\"?>\n<svg>", "none"},
        {"3DS", text3ds, "3DS"},
        {"3DS chunk of another length", "MM" + word(99) + std::string(4, 0), "none"},
        {"binary FBX", std::string("Kaydara FBX Binary  \0\x1a\0", 23), "FBX"},
        {"ASCII FBX", "; FBX 7.4.0 project file\n", "FBX"},
        {"OBJ text", "# cube\nv 0 0 0\nf 1 1 1\n", "none"},
        {"empty", "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole content is passed as the head, with its own length as the file size, so the
        // formats told by size are judged on exact numbers.
        EXPECT_STREQ(nameOf(formatOfContent(c.bytes, c.bytes.size())), c.format);
    }
}

// Dots in a folder's name do not count, and only the last extension does: x.obj.bak is no OBJ.
TEST(FormatOfExtension, TakesTheFileNamesLastExtensionInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"car.GLB", "binary glTF"},   {"dir/part.Stl", "STL"},    {"a.b/scan.ply", "PLY"},
        {"duck.zae", "COLLADA"},      {"x.obj", "Wavefront OBJ"}, {"x.obj.bak", "none"},
        {"folder.obj/model", "none"}, {"readme", "none"},
    };
    for (const auto& [path, format] : cases)
        EXPECT_STREQ(nameOf(formatOfExtension(path)), format) << path;
}

TEST(ObjText, IsTextWhoseFirstLineOfNoCommentOpensWithAKeyword) {
    // Text with no line to judge, empty or all comment, passes; a zero byte refuses even text that
    // opens with a vertex.
    const std::pair<std::string, bool> cases[] = {
        {"# exported\n\n   v 1 2 3\n", true},
        {"\xEF\xBB\xBFmtllib a.mtl\r\n", true},
        {"# only a comment", true},
        {"", true},
        {"Hello, this is not a model.\nv 1 2 3\n", false},
        {std::string("v 1 2 3\n\0\0\0", 11), false},
        {"\x89PNG\r\n\x1a\n", false},
    };
    for (const auto& [head, obj] : cases)
        EXPECT_EQ(looksLikeObjText(head), obj) << head;
}

// The README's table of formats is the program's: a row for each format, with its name
// and its extensions, and no other rows.
TEST(FormatTable, IsTheReadmesTable) {
    std::ifstream readme(std::string(QUORVEL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        // Any other second-level heading ends the section; a "### " one does not match and leaves
        // it open.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Your own model";
        // A separator row written "|---" lacks the space after the bar, so it is not taken for a
        // format.
        if (inSection && line.rfind("| ", 0) == 0 && line.rfind("| Format ", 0) != 0)
            rows.push_back(line);
    }
    // Stops the test on a mismatch, as the loop below indexes rows by the table's count.
    ASSERT_EQ(rows.size(), kModelFormatCount);
    // Rows must follow the table's order, with the extensions spelled exactly alike; the cells
    // after them are free.
    for (size_t i = 0; i < kModelFormatCount; ++i)
        EXPECT_EQ(rows[i].rfind(std::string("| ") + kModelFormats[i].name + " | `" +
                                    kModelFormats[i].extensions + "` | ",
                                0),
                  0u)
            << rows[i];
}
