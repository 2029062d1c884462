#include "sauce/sauce_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "sauce/ice_colours.h"
#include "sauce/sauce_record.h"

namespace {

// Text longer than the size is cut, so a field can never push the later ones off their offsets.
std::string Padded(std::string text, std::size_t size, char pad = ' ') {
    text.resize(size, pad);
    return text;
}

// A record laid out field by field, as a drawing program writes it.
std::string MakeRecord(std::uint8_t commentLines) {
    std::string record = "SAUCE00";
    record += Padded("Main Menu", 35);
    record += Padded("Artist", 20);
    // Padded with zero bytes where title and artist use blanks, so one record covers both kinds of
    // padding.
    record += Padded("Group", 20, '\0');
    record += "20261224";
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    record += std::string("\x34\x12\x00\x00", 4);                  // FileSize 0x1234
    record += '\x01';                                              // character
    record += '\x01';                                              // ANSI
    record += std::string("\xa0\x00\x32\x00\x01\x02\xff\xff", 8);  // TInfo1-4: 160, 50, 0x0201, 0xFFFF
    record += static_cast<char>(commentLines);
    record += '\x03';  // TFlags: iCE colours and 8-pixel letters
    record += Padded("IBM VGA", 22, '\0');
    return record;
}

TEST(SauceFields, EveryFieldIsReadFromItsPlace) {
    std::string record = MakeRecord(2);
    ASSERT_EQ(record.size(), sauceRecordSize);
    std::string comments = "COMNT" + Padded("first line", 64) + Padded("second", 64);
    SauceFields fields = ReadSauceFields(record, comments);
    EXPECT_EQ(fields.title, "Main Menu");
    EXPECT_EQ(fields.artist, "Artist");
    EXPECT_EQ(fields.group, "Group");
    EXPECT_EQ(fields.date, "20261224");
    EXPECT_EQ(fields.fileSize, 0x1234u);
    EXPECT_EQ(fields.dataType, 1);
    EXPECT_EQ(fields.fileType, 1);
    // The low byte comes first: 01 02 reads as 0x0201. 0xFFFF shows that the bytes are not
    // sign-extended.
    EXPECT_EQ(fields.tInfo, (std::array<std::uint16_t, 4>{160, 50, 0x0201, 0xFFFF}));
    EXPECT_EQ(fields.tFlags, 3);
    EXPECT_TRUE(fields.iceColours);
    EXPECT_EQ(fields.fontName, "IBM VGA");
    EXPECT_EQ(fields.comments, (std::vector<std::string>{"first line", "second"}));
}

// A file's record is found with its fields, and the trailer made for the
// converted file keeps every byte but the size and the two types.
TEST(SauceFields, FoundWithTheRecordAndKeptByTheTrailer) {
    std::string record = MakeRecord(1);
    record[105] = 0;  // no iCE colours
    std::string comments = "COMNT" + Padded("a comment", 64);
    std::string file = "text\x1a" + comments + record;
    SauceRecord sauce = FindSauceRecord(0, file);
    ASSERT_TRUE(sauce.found);
    EXPECT_EQ(sauce.textLength, 4u);
    EXPECT_EQ(sauce.fields.title, "Main Menu");
    EXPECT_FALSE(sauce.fields.iceColours);
    EXPECT_EQ(sauce.fields.comments, std::vector<std::string>{"a comment"});

    std::string trailer = SauceTrailer(sauce, WrittenText{7, 'x'}, sauceCharacterData, sauceAvatarFileType);
    std::string expected = record;
    expected.replace(90, 6, std::string("\x07\x00\x00\x00\x01\x05", 6));
    EXPECT_EQ(trailer, "\x1a" + comments + expected);
}

// The one choice of iCE colours, for the viewer's looks and pictures and
// for the formats that spell a bright background.
TEST(SauceFields, IceColoursAsTheRecordSaysOrAsAsked) {
    struct IceCase {
        IceChoice choice;
        bool found;
        bool flag;
        bool ice;
    };
    const IceCase cases[] = {
        {IceChoice::FromRecord, true, true, true},   {IceChoice::FromRecord, true, false, false},
        {IceChoice::FromRecord, false, true, false}, {IceChoice::On, false, false, true},
        {IceChoice::Off, true, true, false},
    };
    for (const IceCase& c : cases) {
        SauceRecord record;
        record.found = c.found;
        record.fields.iceColours = c.flag;
        EXPECT_EQ(IceColours(c.choice, record), c.ice) << static_cast<int>(c.choice) << c.found << c.flag;
    }
}

TEST(SauceFields, AnEmptyOrFullTextFieldLosesOnlyItsPadding) {
    std::string record = MakeRecord(0);
    record.replace(7, 35, std::string(35, ' '));
    // Artist and font name fill their fields at offsets 42 and 106 to the last byte, so reading
    // must stop at the field's size, not at a blank or zero byte.
    record.replace(42, 20, std::string(20, 'A'));
    record.replace(106, 22, std::string(22, 'F'));
    SauceFields fields = ReadSauceFields(record, "");
    EXPECT_EQ(fields.title, "");
    EXPECT_EQ(fields.artist, std::string(20, 'A'));
    EXPECT_EQ(fields.fontName, std::string(22, 'F'));
    EXPECT_TRUE(fields.comments.empty());
}

}  // namespace
