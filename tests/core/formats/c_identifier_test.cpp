#include "formats/c_identifier.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

TEST(CIdentifier, NamesFromFilesBecomeIdentifiers) {
    struct Case {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"astronaut-240x160", "astronaut_240x160"},
        {"my hero+1", "my_hero_1"},
        {"1pic", "_1pic"},
        {"240x160-bg", "_240x160_bg"},
        // One "_" for each UTF-8 character, however many bytes it takes.
        {"h\xC3\xA9ros", "h_ros"},          // é, two bytes
        {"\xE2\x82\xAC-coin", "__coin"},    // €, three bytes
        {"star\xF0\x9F\x8C\x9F", "star_"},  // a four-byte character
        // Bytes that start no UTF-8 character (a Windows-1252 "é", a cut sequence) one each.
        {"h\xE9ros", "h_ros"},
        {"ab\xC3", "ab_"},
        {"\xC3\xA9t\xC3\xA9", "_t_"},
        // Identifiers are kept as they are.
        {"hero", "hero"},
        {"_Hero_2", "_Hero_2"},
        {"__attribute__((aligned(4))) level", "__attribute__((aligned(4))) level"},
        // A name read back from an aligned file keeps its attribute.
        {"__attribute__((aligned(4))) level-1", "__attribute__((aligned(4))) level_1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string identifier = CIdentifierFrom(c.name);
        EXPECT_EQ(identifier, c.identifier);
        EXPECT_EQ(IsCIdentifier(c.name), identifier == c.name && *c.name != '\0');
        if (!identifier.empty()) {
            EXPECT_TRUE(IsCIdentifier(identifier));
        }
    }
}

TEST(CIdentifier, NoticesSayEachDerivedNameOnce) {
    const std::vector<std::string> notices = CNameNotices(
        {"astronaut-240x160", "hero", "astronaut-240x160", "1pic", "", "h\xC3\xA9ros"});
    // The name is given to the host as engine text (Windows-1252).
    EXPECT_EQ(notices,
              (std::vector<std::string>{"C name of astronaut-240x160: astronaut_240x160",
                                        "C name of 1pic: _1pic", "C name of h\xE9ros: h_ros"}));
    SayCNameNotices(notices);
    EXPECT_EQ(TestHost().notices, notices);
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(CIdentifier, TheRefusalNamesAnIdentifierThatWouldDo) {
    EXPECT_EQ(NotACIdentifierText("my-hero"),
              "\"my-hero\" is not a C identifier: a C name takes letters, digits and _ and does "
              "not start with a digit (my_hero would do).");
}
