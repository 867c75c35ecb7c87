#include "platform/message_text.h"

#include <gtest/gtest.h>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

// Whatever bytes a name has, the message shows them: the terminal gets them back byte for byte, the window
// each character (a byte that is no UTF-8 as U+FFFD).
TEST(MessageTextTest, NamesReadBackAsTheDiskSpellsThem) {
    struct Case {
        std::string name;
        std::u16string shown;
    } cases[] = {
        {"Dovolená.jpg", u"Dovolená.jpg"},
        {"Sníh \xE2\x9D\x84.jpg", u"Sníh ❄.jpg"},
        {"\xE6\x97\xA5"
         "1F;x.jpg",
         u"日1F;x.jpg"},  // hex digits and ';' after an escaped character
        {"\xF0\x9F\x8F\x94", u"\U0001F3D4"},
        {"a\xC2\x81"
         "41;",
         u"a\u0081"
         u"41;"},  // the escape byte's own character
        {"Lat\xED"
         "n1 \xFF.jpg",
         u"Lat\uFFFDn1 \uFFFD.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Cz("Fotografie ") + NameForMessage(c.name) + Cz(" chybí.");
        EXPECT_EQ(MessageToUtf8(message), "Fotografie " + c.name + " chybí.");
        EXPECT_EQ(MessageToUtf16(message), u"Fotografie " + c.shown + u" chybí.");
    }
    // A name Windows-1250 holds is its own message text.
    EXPECT_EQ(NameForMessage("Žluťoučký kůň"), Cz("Žluťoučký kůň"));
}

// Text that did not come through NameForMessage keeps every byte's Windows-1250 meaning.
TEST(MessageTextTest, TextWithoutEscapesIsPlainWindows1250) {
    for (const std::string& text : {std::string("\x81"), std::string("\x81;"),
                                    std::string("\x81"
                                                "ZZ;"),
                                    std::string("\x81"
                                                "110000;"),
                                    std::string("\x81"
                                                "D800;"),
                                    std::string("\x81x4;"),
                                    std::string("\x81"
                                                "41"),
                                    Cz("Čeština")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageToUtf8(text), Cp1250ToUtf8(text));
        EXPECT_EQ(MessageToUtf16(text), Cp1250ToUtf16(text));
    }
}

TEST(ComposedNamesTest, DecomposedNamesAreHeldAsTheirComposedTwins) {
    EXPECT_EQ(NameToCp1250("Za\xCC\x81pad.jpg"), Cz("Západ.jpg"));
    EXPECT_EQ(NameToCp1250("C\xCC\x8C"
                           "e\xCC\x8C"),
              Cz("Čě"));
    EXPECT_EQ(NameToCp1250("n\xCC\x83"), std::nullopt);         // ñ: composed, still not Windows-1250
    EXPECT_EQ(ComposedUtf8("a\xFF\xCC\x81"), "a\xFF\xCC\x81");  // not UTF-8: as it was
}

}  // namespace
}  // namespace lumadrin
