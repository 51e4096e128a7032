/*
 * Checks the conversion between the text form of objects and their binary and resource forms.
 * Valid text goes to binary and back and is compared with its normal spelling, so one comparison
 * covers both directions. Malformed text must raise EParserError with the exact line and problem.
 */
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {
// Wraps the value in a minimal object, converts it both ways and cuts the value out again. The end
// mark is a line break directly followed by "end"; the ends of nested items are indented, so they
// do not cut the value short.
QString propertyText(const QString& value)
{
    const QString text = ObjectBinaryToText(ObjectTextToBinary("object A: T\n  P = " + value + "\nend\n"));
    return text.section("  P = ", 1).section("\nend", 0, 0);
}
}   // namespace

TEST(TextForm, ValuesConvertBothWays)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Where the two columns differ, the output is the normal spelling: $FF comes back as 255 and
    // 'a' + 'b' as one string. 2 and 2.0 stay different, because an integer must not turn into a
    // float.
    const Case cases[] = {
        {"$FF", "255"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1.5", "1.5"},
        {"-1E300", "-1E+300"},
        {"2", "2"},
        {"2.0", "2.0"},
        {"0.1s", "0.1s"},
        {"12.3456c", "12.3456c"},
        {"45000.25d", "45000.25d"},
        {"'a' + 'b'", "'ab'"},
        {"'it''s'#9'x'", "'it''s'#9'x'"},
        {"#228'x'", "#228'x'"},
        {"''", "''"},
        {"Owner.Name", "Owner.Name"},
        {"true", "True"},
        {"nil", "nil"},
        {"[ a,b ]", "[a, b]"},
        {"[]", "[]"},
        {"( 1 'x' ( 2 ) )", "(\n    1\n    'x'\n    (\n      2))"},
        {"()", "()"},
        {"{ 00 ff\n 10 }", "{\n    00FF10}"},
        {"< >", "<>"},
        {"<item [2] X = 1 end item end>", "<\n    item [2]\n      X = 1\n    end\n    item\n    end>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(propertyText(c.in).toStdString(), c.out) << c.in;
    }
}

TEST(TextForm, ObjectHeadersAndChildren)
{
    // Already in normal layout, so the round trip must return it unchanged.
    const QString text = "object TFoo\n  inherited B: TBar [3]\n  end\n  inline C: TBaz\n  end\nend\n";
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
    // The resource header holds the class name in upper case between zero bytes. The expected
    // bytes need their explicit length of 10, since a plain C string would end at the first zero.
    const QByteArray res = ObjectTextToResource("object A: TFoo\nend");
    EXPECT_TRUE(res.startsWith(QByteArray("\xff\x0a\x00TFOO\x00\x30\x10", 10)));
    EXPECT_EQ(ObjectResourceToText(res), "object A: TFoo\nend\n");
}

TEST(TextForm, MalformedTextNamesLineAndProblem)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"objekt A: T\nend", "Line 1: 'object' expected"},
        {"object A: T\n  P 1\nend", "Line 2: '=' expected"},
        {"object A: T\n  P = 'open\nend", "Line 2: unterminated string"},
        {"object A: T\n  P = 1\n", "Line 3: 'end' expected"},
        {"object A: T\n  P = {0G}\nend", "Line 2: invalid binary data"},
        {"object A: T\n  P = {012}\nend", "Line 2: invalid binary data"},
        {"object A: T\n  P = #55296\nend", "Line 2: invalid character code"},
        {"object A: T\n  P = 99999999999999999999\nend", "Line 2: integer out of range"},
        {"object A: T\n  P = 1E999\nend", "Line 2: invalid number"},
        {"object A: T\n  P = 1E39s\nend", "Line 2: number out of range"},
        {"object A: T\n  P = 1E15c\nend", "Line 2: number out of range"},
        {"object A: T\n  P = ]\nend", "Line 2: value expected"},
        {"object A: T\nend\nend", "Line 3: end of text expected"},
        {"object A: T\n  P = <item [2147483648] end>\nend", "Line 2: integer out of range"},
        {"object A: T [-2147483649]\nend", "Line 1: integer out of range"},
    };
    for (const Case& c : cases) {
        try {
            ObjectTextToBinary(c.text);
            // Reached only if the text was accepted; without it such a case would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
    }
    EXPECT_THROW(ObjectTextToBinary("object A: T\n  " + QString(300, 'x') + " = 1\nend"), EParserError);
    // Class names of 240 bytes and more would read back as a prefix byte.
    EXPECT_NO_THROW(ObjectTextToBinary("object A: T" + QString(238, 'x') + "\nend"));
    // T and 239 more letters make 240, the first length refused; the 239 above is the last one
    // allowed.
    EXPECT_THROW(ObjectTextToBinary("object A: T" + QString(239, 'x') + "\nend"), EParserError);
}
