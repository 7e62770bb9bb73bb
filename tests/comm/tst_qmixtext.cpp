/*
 * Exercises the command-text layer from text to typed values and back. tokenizeQMixText splits a
 * line into tokens whose name and value are views into the input. The lookup and number helpers
 * read those tokens, parseQMixCommands builds a map of typed values ordered by QMixKeyLess, and
 * qmixCommandText and formatQMixValue write values back as text. Most tests are data-driven: a
 * *_data slot fills a table of rows, and the slot of the same name fetches each row and compares.
 * Tokens are compared through the one-line text form built by describe, which keeps the expected
 * tables short.
 */
#include "comm/QMixValue.h"

#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace std::string_literals;

// Registers QMixValue with the meta-type system so it can be a QTest::addColumn type and be
// fetched with QFETCH in the valueTyping, formatValue, valueToDouble and valueEquals tables.
Q_DECLARE_METATYPE(QMixValue)

namespace QTest {
template <>
inline char* toString(const QMixValue& value)
{
    bool ok = false;
    const std::string text = std::to_string(value.index()) + ":" + formatQMixValue(value, ok);
    return toPrettyCString(text.data(), qsizetype(text.size()));
}
} // namespace QTest

namespace {

// Shows an unset character field (0) as '-', so every describe line has the same number of fields.
char shown(char c)
{
    return c ? c : '-';
}

// kind name [value] quote format separator
std::string describe(const QMixToken& token)
{
    // kind is printed as its number. The rows give 1 for a query such as Flow?, 2 for a name with
    // a value, 3 for an action such as acqs! and 4 for a call such as Set(1,2) or a bare Reset;.
    // For example, "TxDT = 45" gives "2 TxDT [45] - - =": no quote, no format and '=' as
    // separator.
    return std::to_string(token.kind) + ' ' + std::string(token.name) + " [" + std::string(token.value) + "] "
        + shown(token.quote) + ' ' + shown(token.format) + ' ' + shown(token.separator);
}

// Hands back the tokenizer's error code through error and turns each token into its describe line.
// Tokens read before an error stay in the list, which is how the row "Flow?;" shows a token next
// to error 2.
std::vector<std::string> describeAll(std::string_view text, int& error)
{
    const QMixTokenList list = tokenizeQMixText(text);
    error = list.error;
    std::vector<std::string> tokens;
    for (const QMixToken& token : list.tokens)
        tokens.push_back(describe(token));
    return tokens;
}

// Builds a token with only format and quote set, since the number and list readers tested here
// depend on those two fields and on the text beside them.
QMixToken tokenWith(char format, char quote = 0)
{
    QMixToken token;
    token.format = format;
    token.quote = quote;
    return token;
}

} // namespace

class TestQMixText : public QObject {
    Q_OBJECT
private slots:
    // The rows show these error codes. 0 is a clean parse. 1 is text ending after a name,
    // separator, format or index with only blanks left. 2 comes with stray separators, a
    // one-letter name and a name ended straight by a comma. 3 is a format slash at the very end, 4
    // a call with no closing parenthesis, and 5 an unclosed quote, bar or bracket.
    void tokenize_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<std::vector<std::string>>("tokens");

        using L = std::vector<std::string>;
        QTest::newRow("query") << "Flow?"s << 0 << L{"1 Flow [] - - -"};
        QTest::newRow("query then separator") << "Flow?;"s << 2 << L{"1 Flow [] - - -"};
        QTest::newRow("only separators") << " ;,\r\n"s << 2 << L{};
        QTest::newRow("empty") << ""s << 0 << L{};
        QTest::newRow("action and call") << "acqs! Reset;"s << 0 << L{"3 acqs [] - - -", "4 Reset [] - - -"};
        QTest::newRow("one-letter name") << "a?"s << 2 << L{};
        QTest::newRow("name then end") << "Flow  "s << 1 << L{};
        QTest::newRow("separator then end") << "RxDT: "s << 1 << L{};
        QTest::newRow("format then end") << "ax/h "s << 1 << L{};
        QTest::newRow("slash at end") << "ax/"s << 3 << L{};
        QTest::newRow("call without close") << "Name(1,2"s << 4 << L{};
        QTest::newRow("unclosed double quote") << "SyTy:\"1111"s << 5 << L{};
        QTest::newRow("unclosed single quote") << "SyTy:'1111"s << 5 << L{};
        QTest::newRow("unclosed bar") << "SSGN|1 2"s << 5 << L{};
        QTest::newRow("unclosed index") << "PW[1"s << 5 << L{};
        QTest::newRow("index then end") << "PW[1] "s << 1 << L{};
        QTest::newRow("hex format query") << "ax/h?"s << 0 << L{"1 ax [] - h -"};
        QTest::newRow("upper format lowered") << "ax/H?"s << 0 << L{"1 ax [] - h -"};
        QTest::newRow("assignments")
            << "RxDT:30 TxDT = 45,SyTy:\"11 11\";Nm:'x'"s << 0
            << L{"2 RxDT [30] - - :", "2 TxDT [45] - - =", "2 SyTy [11 11] \" - :", "2 Nm [x] ' - :"};
        QTest::newRow("dollar is hex") << "Key:$FF"s << 0 << L{"2 Key [FF] - h :"};
        QTest::newRow("dollar in quotes too") << "Key:\"$FF\""s << 0 << L{"2 Key [FF] \" h :"};
        QTest::newRow("value right after name") << "Key5,"s << 2 << L{"2 Key5 [] - - -"};
        // An index right after the name stays part of the name, and the second bracket opens the
        // value; the quote field records the closing character, ']' for brackets and '|' for bars.
        QTest::newRow("lists") << "Kk|1 2| Ky[0][1,2]"s << 0 << L{"2 Kk [1 2] | - -", "2 Ky[0] [1,2] ] - -"};
        QTest::newRow("assigned lists") << "Kk:|1 2| Ll=[1,2]"s << 0 << L{"2 Kk [1 2] | - :", "2 Ll [1,2] ] - ="};
        QTest::newRow("indexed query") << "PW[2]?"s << 0 << L{"1 PW[2] [] - - -"};
        // After an index, the '=' is not recorded in the separator field, which stays '-'.
        QTest::newRow("indexed assignment") << "PW[2] = 1.5"s << 0 << L{"2 PW[2] [1.5] - - -"};
        // A [#] index is dropped from the name, so the query asks for PW as a whole.
        QTest::newRow("wildcard index keeps name") << "PW[#]?"s << 0 << L{"1 PW [] - - -"};
        QTest::newRow("call") << "Set(1,2) x1?"s << 0 << L{"4 Set [1,2] ) - -", "1 x1 [] - - -"};
        // Only the upper-case spelling ASW takes its value up to the next ';' with blanks
        // included. The next row shows that lower-case asw ends its value at the first blank like
        // any other name.
        QTest::newRow("ASW keeps blanks") << "ASW: text with blanks;Flow?"s << 0
                                          << L{"2 ASW [text with blanks] - - :", "1 Flow [] - - -"};
        QTest::newRow("asw is not ASW") << "asw: a bc?"s << 0 << L{"2 asw [a] - - :", "1 bc [] - - -"};
        // A call whose name starts with rcd, in either case, takes all remaining text as its
        // value, with ';', '?' and ')' included. RCCD gets the same with a bar value, but the
        // mixed-case Rccd is read as an ordinary list.
        QTest::newRow("rcd takes the rest") << "rcdRead(1;2)?x)"s << 0 << L{"4 rcdRead [1;2)?x] ) - -"};
        QTest::newRow("rcd at the end") << "RCD("s << 0 << L{"4 RCD [] ) - -"};
        QTest::newRow("RCCD takes the rest") << "RCCD|A:1 B:2|"s << 0 << L{"2 RCCD [A:1 B:2] | - -"};
        QTest::newRow("Rccd is an ordinary list") << "Rccd|1 2| x1?"s << 0 << L{"2 Rccd [1 2] | - -", "1 x1 [] - - -"};
        QTest::newRow("names with _ and @") << "a_b@c?"s << 0 << L{"1 a_b@c [] - - -"};
    }

    // gotError starts at -1, a code no row expects, so the second compare fails if describeAll
    // left it unset.
    void tokenize()
    {
        QFETCH(std::string, text);
        QFETCH(int, error);
        QFETCH(std::vector<std::string>, tokens);
        int gotError = -1;
        QCOMPARE(describeAll(text, gotError), tokens);
        QCOMPARE(gotError, error);
    }

    // Name and value must point into text itself, not into copies: the name at offset 0 and the
    // value at offset 5, just past "RxDT:". A token list is therefore only usable while the string
    // it was made from lives.
    void tokensAreViewsIntoTheText()
    {
        const std::string text = "RxDT:30";
        const QMixTokenList list = tokenizeQMixText(text);
        QCOMPARE(list.tokens.size(), std::size_t(1));
        QCOMPARE(list.tokens[0].name.data(), text.data());
        QCOMPARE(list.tokens[0].value.data(), text.data() + 5);
    }

    void lookups()
    {
        // findQMixToken matches whole names in any case, so FLOW finds flow but Flo finds nothing.
        // It also passes over query tokens.
        const QMixTokenList reply = tokenizeQMixText("flow:1 Temp? Bat(2) bat:3");
        QCOMPARE(findQMixToken(reply, "FLOW")->value, std::string_view("1"));
        QVERIFY(!findQMixToken(reply, "temp")); // a query is no answer
        QCOMPARE(findQMixToken(reply, "BAT")->kind, int(QMixToken::Call));
        QVERIFY(!findQMixToken(reply, "Flo"));

        // Only query tokens are kept, in order and with their format dropped from the name:
        // Temp/h? gives Temp. The action acqs! and the value x:1 are left out.
        const std::vector<std::string_view> names = queriedQMixNames("Flow? acqs! Temp/h? x:1");
        QCOMPARE(names, (std::vector<std::string_view>{"Flow", "Temp"}));

        // A reply is complete when every name queried in the request has a non-query token in the
        // reply, matched in any case. go! queries nothing, so a request of only actions is
        // complete. Temp appears in the reply only as a query and so counts as missing.
        QVERIFY(qmixReplyComplete(reply, "FLOW? bat? go!"));
        QVERIFY(!qmixReplyComplete(reply, "Flow? Temp?"));
        QVERIFY(qmixReplyComplete(reply, "go!"));
    }

    // The int and double readers differ. The int reader needs a leading digit or minus sign and
    // stops at the first other character, so "1.5" and "1e3" both read as 1. The double reader
    // also takes a leading blank and an exponent. Every failing row expects 0, and numberReaders
    // starts both outputs at 0.
    void numberReaders_data()
    {
        QTest::addColumn<char>("format");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("intOk");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<bool>("doubleOk");
        QTest::addColumn<double>("doubleValue");

        QTest::newRow("decimal") << '\0' << "42x"s << true << 42 << true << 42.0;
        QTest::newRow("negative") << '\0' << "-7"s << true << -7 << true << -7.0;
        QTest::newRow("plus refused") << '\0' << "+7"s << false << 0 << false << 0.0;
        QTest::newRow("blank before") << '\0' << " 7"s << false << 0 << true << 7.0;
        QTest::newRow("fraction") << '\0' << "1.5"s << true << 1 << true << 1.5;
        QTest::newRow("exponent") << '\0' << "1e3"s << true << 1 << true << 1000.0;
        // 2147483648 is one past the largest int where int has 32 bits, so only the double read
        // succeeds.
        QTest::newRow("int overflow") << '\0' << "2147483648"s << false << 0 << true << 2147483648.0;
        QTest::newRow("double out of range") << '\0' << "1e999"s << true << 1 << false << 0.0;
        QTest::newRow("no inf") << '\0' << "inf"s << false << 0 << false << 0.0;
        QTest::newRow("empty") << '\0' << ""s << false << 0 << false << 0.0;
        QTest::newRow("hex") << 'h' << "ff"s << true << 255 << true << 255.0;
        // With format h, the int read fails once the value passes int range. Leading zeros do not
        // count: nine digits reading 1 pass both reads, while a nine-digit value of 1FFFFFFFF
        // fails both.
        QTest::newRow("hex 8 digits") << 'h' << "FFFFFFFF"s << false << 0 << true << 4294967295.0;
        QTest::newRow("hex leading zeros") << 'h' << "000000001"s << true << 1 << true << 1.0;
        QTest::newRow("hex 9 digits") << 'h' << "1FFFFFFFF"s << false << 0 << false << 0.0;
        QTest::newRow("hex stops at non-digit") << 'h' << "1Fg"s << true << 31 << true << 31.0;
    }

    void numberReaders()
    {
        QFETCH(char, format);
        QFETCH(std::string, text);
        QFETCH(bool, intOk);
        QFETCH(int, intValue);
        QFETCH(bool, doubleOk);
        QFETCH(double, doubleValue);
        const QMixToken token = tokenWith(format);
        int i = 0;
        double d = 0.0;
        QCOMPARE(qmixTokenToInt(token, text, i), intOk);
        QCOMPARE(i, intValue);
        QCOMPARE(qmixTokenToDouble(token, text, d), doubleOk);
        QCOMPARE(d, doubleValue);
    }

    // Bar lists split at runs of blanks, and bracket lists at commas; both drop empty pieces.
    // Blanks inside a bracket element stay ("2 "). A hex bar value is cut into eight-character
    // groups, with a shorter tail kept as its own element.
    void splitList_data()
    {
        QTest::addColumn<char>("format");
        QTest::addColumn<char>("quote");
        QTest::addColumn<std::string>("value");
        QTest::addColumn<std::vector<std::string_view>>("elements");
        using L = std::vector<std::string_view>;
        QTest::newRow("bar list at blanks") << '\0' << '|' << " 1  2 3"s << L{"1", "2", "3"};
        QTest::newRow("bracket list at commas") << '\0' << ']' << "1,,2 ,3"s << L{"1", "2 ", "3"};
        QTest::newRow("hex eights") << 'h' << '|' << "0000000100000002AB"s << L{"00000001", "00000002", "AB"};
        // substr(0, 7) leaves the seven characters 0001000, which split in fours as 0001 and the
        // tail 000. A hex value shorter than eight characters is grouped by four.
        QTest::newRow("hex fours when short") << 'h' << '|' << "00010002F"s.substr(0, 7) << L{"0001", "000"};
        QTest::newRow("empty") << '\0' << '|' << ""s << L{};
    }

    void splitList()
    {
        QFETCH(char, format);
        QFETCH(char, quote);
        QFETCH(std::string, value);
        QFETCH(std::vector<std::string_view>, elements);
        QMixToken token = tokenWith(format, quote);
        token.value = value;
        // The returned views point into value, which lives until the end of the slot.
        QCOMPARE(splitQMixList(token), elements);
    }

    // Every element of a list, each in the token's format; one that does not read is 0.
    void numberLists_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::vector<int>>("ints");
        QTest::addColumn<std::vector<double>>("doubles");
        using I = std::vector<int>;
        using D = std::vector<double>;
        QTest::newRow("bar list") << "Va|1 2.5 -3|"s << I{1, 2, -3} << D{1, 2.5, -3};
        QTest::newRow("bracket list") << "Va:[4,x,6]"s << I{4, 0, 6} << D{4, 0, 6};
        QTest::newRow("scalar") << "Va:7"s << I{7} << D{7};
        // The value splits into 0000000A, FFFFFFFF and the tail 0010, read as 10, 4294967295 and
        // 16. The middle group is beyond int range, so the int list holds 0 there.
        QTest::newRow("hex groups") << "Va/h|0000000AFFFFFFFF0010|"s << I{10, 0, 16} << D{10, 4294967295.0, 16};
        // FFFFFFFF0F splits into FFFFFFFF and the tail 0F, that is 15.
        QTest::newRow("hex group beyond an int") << "Va/h:FFFFFFFF0F"s << I{0, 15} << D{4294967295.0, 15};
        QTest::newRow("int overflow") << "Va|2147483648 1|"s << I{0, 1} << D{2147483648.0, 1};
        // 1e999 is out of double range and so gives 0 as a double, yet the int read stops at the
        // 'e' and gives 1.
        QTest::newRow("not numbers") << "Va|inf nan 1e999|"s << I{0, 0, 1} << D{0, 0, 0};
        QTest::newRow("empty list") << "Va||"s << I{} << D{};
        // A query carries no value, so both lists are empty.
        QTest::newRow("query has none") << "Va?"s << I{} << D{};
    }
    void numberLists()
    {
        QFETCH(std::string, text);
        QFETCH(std::vector<int>, ints);
        QFETCH(std::vector<double>, doubles);
        const QMixTokenList list = tokenizeQMixText(text);
        // Every row must tokenize to exactly one token, since front() below relies on it.
        QCOMPARE(list.tokens.size(), size_t(1));
        QCOMPARE(qmixTokenToInts(list.tokens.front()), ints);
        QCOMPARE(qmixTokenToDoubles(list.tokens.front()), doubles);
    }

    void longListsAreReadWhole()
    {
        // Ten thousand elements, each followed by a blank, then the closing bar. The reader must
        // return all of them, the last being 9999.
        std::string text = "ResVal|";
        for (int i = 0; i < 10000; ++i)
            text += std::to_string(i) + ' ';
        text += '|';
        const QMixToken token = tokenizeQMixText(text).tokens.at(0);
        const std::vector<double> values = qmixTokenToDoubles(token);
        QCOMPARE(values.size(), size_t(10000));
        QCOMPARE(values.back(), 9999.0);
        QCOMPARE(qmixTokenIntValue(token), 0); // a list is no whole number
        // $1f marks hex in the value itself, so the double value of Tm is 31.
        QCOMPARE(qmixTokenDoubleValue(tokenizeQMixText("Tm:$1f").tokens.at(0)), 31.0);
    }

    void valueTyping_data()
    {
        // The rows show how parseQMixCommands types values. An unquoted whole number becomes an
        // int, a fraction a double, quoted text a string, and an unquoted word the int 0. Lists
        // become int lists unless an element needs a double. Keys are looked up in any case, but
        // typing can follow the spelling in the text: Time gives a double where TIME gives an int.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("key");
        QTest::addColumn<QMixValue>("value");

        QTest::newRow("unquoted word is 0") << "InvF:On"s << "invf"s << QMixValue(0);
        QTest::newRow("quoted word is a string") << "InvF:\"On\""s << "INVF"s << QMixValue("On"s);
        QTest::newRow("Time is a double") << "Time:12"s << "Time"s << QMixValue(12.0);
        QTest::newRow("TIME is an int") << "TIME:12"s << "Time"s << QMixValue(12);
        QTest::newRow("whole number") << "Key:12"s << "key"s << QMixValue(12);
        QTest::newRow("fraction") << "Key:1.5"s << "key"s << QMixValue(1.5);
        QTest::newRow("dollar hex") << "Key:$FF"s << "key"s << QMixValue(255);
        // FFFFFFFF is beyond int range, so the value is typed as a double. A value too large for
        // the hex double read is the double 0.
        QTest::newRow("slash hex 8 digits") << "Key/h:FFFFFFFF"s << "key"s << QMixValue(4294967295.0);
        QTest::newRow("slash hex 9 digits") << "Key/h:1FFFFFFFF"s << "key"s << QMixValue(0.0);
        QTest::newRow("bad number") << "Key:abc"s << "key"s << QMixValue(0);
        QTest::newRow("bar int list") << "Key|1 2 3|"s << "key"s << QMixValue(std::vector<int>{1, 2, 3});
        QTest::newRow("bar double list") << "Key|1.5 2|"s << "key"s << QMixValue(std::vector<double>{1.5, 2.0});
        QTest::newRow("indexed bracket list") << "Key[0][1,2]"s << "key[0]"s << QMixValue(std::vector<int>{1, 2});
        QTest::newRow("assigned bracket list") << "Key:[1,2]"s << "key"s << QMixValue(std::vector<int>{1, 2});
        QTest::newRow("hex pair of eights") << "Key/h|0000000AFFFFFFFF|"s << "key"s
                                            << QMixValue(std::vector<double>{10.0, 4294967295.0});
        // A lone FFFFFFFF group still gives an int list holding 0, whereas the pair in the row
        // above gives a double list.
        QTest::newRow("hex single eight stays int") << "Key/h|FFFFFFFF|"s << "key"s << QMixValue(std::vector<int>{0});
        QTest::newRow("list element that does not read") << "Key|1 x 3|"s << "key"s
                                                         << QMixValue(std::vector<int>{1, 0, 3});
        QTest::newRow("call is a string") << "Set(1,2)"s << "set"s << QMixValue("1,2"s);
        QTest::newRow("empty call is int 0") << "Go;"s << "go"s << QMixValue(0);
        // Unquoted, the ASW value with blanks is typed as the int 0 like any unquoted word; only
        // the quoted form becomes a string.
        QTest::newRow("ASW with blanks") << "ASW: a b;"s << "asw"s << QMixValue(0);
        QTest::newRow("ASW quoted") << "ASW:\"a b\";"s << "asw"s << QMixValue("a b"s);
        QTest::newRow("rcd rest") << "rcdX(a)b)"s << "rcdx"s << QMixValue("a)b"s);
        // RCCD takes the rest of the line, yet its bar value is still typed as an int list.
        QTest::newRow("RCCD rest is a list") << "RCCD|5 6|"s << "rccd"s << QMixValue(std::vector<int>{5, 6});
        // A query adds no entry, so the lookup gives an empty QMixValue.
        QTest::newRow("absent key") << "Flow?"s << "flow"s << QMixValue();
    }

    void valueTyping()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, key);
        QFETCH(QMixValue, value);
        QCOMPARE(qmixValue(parseQMixCommands(text), key), value);
    }

    // Index brackets stay in the map key, so Key[1,2] is a key of its own beside Key.
    void indexedNameIsItsOwnKey()
    {
        const QMixValueMap map = parseQMixCommands("Key[1,2]:5");
        QCOMPARE(map.size(), std::size_t(1));
        QCOMPARE(map.begin()->first, "Key[1,2]"s);
    }

    void firstSpellingKept()
    {
        // Keys collide in any case. The later key=2 overwrites the value, but the map keeps the
        // first spelling KEY, and the written text uses the later '='. Queries and actions add no
        // entry.
        const QMixValueMap map = parseQMixCommands("KEY:1 key=2 Flow? go!");
        QCOMPARE(map.size(), std::size_t(1));
        QCOMPARE(map.begin()->first, "KEY"s);
        QCOMPARE(map.begin()->second.value, QMixValue(2));
        QCOMPARE(qmixCommandText(map, ";"), "KEY=2;"s);
    }

    void tokensBeforeAnErrorAreUsed()
    {
        // Tokens read before the unclosed quote still reach the map; B2, whose quote never closes,
        // is not added.
        const QMixValueMap map = parseQMixCommands("A1:1 B2:\"open");
        QCOMPARE(map.size(), std::size_t(1));
        QCOMPARE(qmixValue(map, "a1"), QMixValue(1));
    }

    void keyOrder()
    {
        // QMixKeyLess compares byte by byte in any case, with a prefix ordered before any longer
        // key. Keys equal apart from case are not less either way, which is what makes the map
        // treat them as one key.
        const QMixKeyLess less;
        QVERIFY(less("abc", "ABD"));
        QVERIFY(!less("ABC", "abc"));
        QVERIFY(!less("abc", "ABC"));
        QVERIFY(less("ab", "abc"));
        QVERIFY(less("Z", "\xe0")); // bytes compare unsigned
        const QMixValueMap map = parseQMixCommands("bb:1 Cc:2 aa:3 BB1:4");
        // The output follows that order: aa, then bb, which is a prefix of BB1, then BB1 and Cc.
        // Each entry ends with the separator argument.
        QCOMPARE(qmixCommandText(map, " "), "aa:3 bb:1 BB1:4 Cc:2 "s);
    }

    void commandText()
    {
        // The bool beside each value picks the separator, ':' for true and '=' for false. An empty
        // value is written as its bare key. A string goes in double quotes with its inner quotes
        // dropped. Lists go between bars, and an empty list is "||". Entries come in key order,
        // which is why Empty comes before Name and NoList.
        QMixValueMap map;
        map["SSGN"] = {std::vector<int>{1, -1, 1}, true};
        map["Name"] = {"say \"hi\""s, false};
        map["Empty"] = {QMixValue(), true};
        map["Pw"] = {1.5, true};
        map["NoList"] = {std::vector<double>{}, true};
        QCOMPARE(qmixCommandText(map, ";"), "Empty;Name=\"say hi\";NoList||;Pw:1.5;SSGN|1 -1 1|;"s);
        // An empty map gives empty text, with no separator.
        QCOMPARE(qmixCommandText({}, ";"), ""s);
    }

    void textRoundTrip()
    {
        // Text already in this written form reads and writes back byte for byte, and with newline
        // separators the map keeps its size.
        const std::string text = "Ab:1;Cd=2.25;Ef:\"x y\";Gh|1 2|;Ij|0.5 1e+20|;Kl:-3;";
        const QMixValueMap map = parseQMixCommands(text);
        QCOMPARE(qmixCommandText(map, ";"), text);
        QCOMPARE(parseQMixCommands(qmixCommandText(map, "\n")).size(), map.size());

        // 200000.0 is written without a fraction, so it reads back as an int, which
        // qmixValueEquals accepts as equal to the double.
        const QMixValueMap doubles{{"Big", {200000.0, true}}, {"Small", {-0.0001, true}}};
        const QMixValueMap readBack = parseQMixCommands(qmixCommandText(doubles, ";"));
        for (const auto& [key, param] : doubles)
            QVERIFY2(qmixValueEquals(qmixValue(readBack, key), param.value), key.c_str());
    }

    void formatValue_data()
    {
        // Doubles are written as the shortest text that reads back to the same value. An exponent
        // is used only where it cannot make the text read back as a different type. An empty value
        // formats to nothing and sets ok to false.
        QTest::addColumn<QMixValue>("value");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("int") << QMixValue(30) << "30"s << true;
        QTest::newRow("tenth") << QMixValue(0.1) << "0.1"s << true;
        QTest::newRow("whole double") << QMixValue(30.0) << "30"s << true;
        QTest::newRow("large") << QMixValue(1e20) << "1e+20"s << true;
        // Shorter with an exponent, but "1e+05" and "5e-04" would read back as the int 1 and 5.
        QTest::newRow("whole double with zeros") << QMixValue(100000.0) << "100000"s << true;
        QTest::newRow("small double") << QMixValue(0.0005) << "0.0005"s << true;
        QTest::newRow("small in a list") << QMixValue(std::vector<double>{0.0001, 2}) << "|0.0001 2|"s << true;
        // 79.64 has no exact binary form; the shortest text that reads back to the same double is
        // expected, not a longer expansion.
        QTest::newRow("shortest round trip") << QMixValue(79.64) << "79.64"s << true;
        QTest::newRow("string") << QMixValue("a \"b\""s) << "a \"b\""s << true;
        QTest::newRow("int list") << QMixValue(std::vector<int>{1, 2, 3}) << "|1 2 3|"s << true;
        QTest::newRow("double list") << QMixValue(std::vector<double>{0.5, 2}) << "|0.5 2|"s << true;
        QTest::newRow("empty list") << QMixValue(std::vector<int>{}) << "||"s << true;
        QTest::newRow("empty") << QMixValue() << ""s << false;
    }

    void formatValue()
    {
        QFETCH(QMixValue, value);
        QFETCH(std::string, text);
        QFETCH(bool, ok);
        // gotOk starts opposite to the expected value, so the compare proves formatQMixValue wrote
        // it.
        bool gotOk = !ok;
        QCOMPARE(formatQMixValue(value, gotOk), text);
        QCOMPARE(gotOk, ok);
    }

    void valueToDouble_data()
    {
        // A list gives its first element and an empty list 0. A string gives the number at its
        // start. A string that does not start with a digit, and an empty value, give the fallback
        // -1. Unlike the double token reader, a leading blank is refused here.
        QTest::addColumn<QMixValue>("value");
        QTest::addColumn<double>("number");
        QTest::newRow("int") << QMixValue(3) << 3.0;
        QTest::newRow("double") << QMixValue(2.5) << 2.5;
        QTest::newRow("list first") << QMixValue(std::vector<double>{7.5, 1}) << 7.5;
        QTest::newRow("empty list is 0") << QMixValue(std::vector<int>{}) << 0.0;
        QTest::newRow("numeric string") << QMixValue("12.5abc"s) << 12.5;
        QTest::newRow("string with blank") << QMixValue(" 12"s) << -1.0;
        QTest::newRow("word") << QMixValue("On"s) << -1.0;
        QTest::newRow("empty") << QMixValue() << -1.0;
    }

    void valueToDouble()
    {
        QFETCH(QMixValue, value);
        QFETCH(double, number);
        QCOMPARE(qmixValueToDouble(value, -1.0), number);
    }

    void valueEquals_data()
    {
        // Ints and doubles compare by value, and doubles within a tolerance that takes 1e-13 on
        // 1.0 but not 1e-11; zero matches only exact zero. Int and double lists compare element by
        // element after a length check. Strings compare case-sensitively and never equal a number.
        // The empty value equals only another empty value, and a scalar never equals a list.
        QTest::addColumn<QMixValue>("a");
        QTest::addColumn<QMixValue>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("ints") << QMixValue(3) << QMixValue(3) << true;
        QTest::newRow("other ints") << QMixValue(3) << QMixValue(4) << false;
        QTest::newRow("int and whole double") << QMixValue(3) << QMixValue(3.0) << true;
        QTest::newRow("double and int") << QMixValue(3.0) << QMixValue(3) << true;
        QTest::newRow("fuzzy doubles") << QMixValue(1.0) << QMixValue(1.0 + 1e-13) << true;
        QTest::newRow("not fuzzy enough") << QMixValue(1.0) << QMixValue(1.0 + 1e-11) << false;
        QTest::newRow("zero only equals zero") << QMixValue(0.0) << QMixValue(1e-300) << false;
        QTest::newRow("zeros") << QMixValue(0) << QMixValue(0.0) << true;
        QTest::newRow("int lists") << QMixValue(std::vector<int>{1, 2}) << QMixValue(std::vector<int>{1, 2}) << true;
        QTest::newRow("int list lengths") << QMixValue(std::vector<int>{1}) << QMixValue(std::vector<int>{1, 2}) << false;
        QTest::newRow("mixed lists") << QMixValue(std::vector<int>{1, 2}) << QMixValue(std::vector<double>{1, 2}) << true;
        QTest::newRow("mixed list lengths") << QMixValue(std::vector<double>{1}) << QMixValue(std::vector<int>{1, 2}) << false;
        QTest::newRow("strings") << QMixValue("a"s) << QMixValue("a"s) << true;
        QTest::newRow("string case") << QMixValue("a"s) << QMixValue("A"s) << false;
        QTest::newRow("string and number") << QMixValue("1"s) << QMixValue(1) << false;
        QTest::newRow("empties") << QMixValue() << QMixValue() << true;
        QTest::newRow("empty and zero") << QMixValue() << QMixValue(0) << false;
        QTest::newRow("scalar and list") << QMixValue(1) << QMixValue(std::vector<int>{1}) << false;
    }

    void valueEquals()
    {
        QFETCH(QMixValue, a);
        QFETCH(QMixValue, b);
        QFETCH(bool, equal);
        // Each pair is checked in both orders, so the comparison must be symmetric.
        QCOMPARE(qmixValueEquals(a, b), equal);
        QCOMPARE(qmixValueEquals(b, a), equal);
    }

    void parseBool_data()
    {
        // Only the whole words on, enable, off and disable are accepted, in any case. "1", a
        // longer word and empty text return false with ok false.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("on") << "ON"s << true << true;
        QTest::newRow("enable") << "Enable"s << true << true;
        QTest::newRow("off") << "off"s << false << true;
        QTest::newRow("disable") << "DISABLE"s << false << true;
        QTest::newRow("one") << "1"s << false << false;
        QTest::newRow("prefix") << "onx"s << false << false;
        QTest::newRow("empty") << ""s << false << false;
    }

    void parseBool()
    {
        QFETCH(std::string, text);
        QFETCH(bool, value);
        QFETCH(bool, ok);
        bool gotOk = !ok;
        QCOMPARE(parseQMixBool(text, gotOk), value);
        QCOMPARE(gotOk, ok);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestQMixText)
#include "tst_qmixtext.moc"
