// The test engine: the name test, binding of the first reply, later replies,
// compile failures, and scripts from a file that try to crash or hang it.
#include "tests/support/TestMain.h"
#include "testutil/ToolEngine.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

using testutil::ToolConfig;
using testutil::ToolDataRow;
using testutil::ToolEngine;

namespace {

// Expected values use this NaN for "no number". QCOMPARE treats two NaNs as equal, so a `none`
// entry passes only when the row holds NaN in that column.
const double none = std::numeric_limits<double>::quiet_NaN();

// Worked reading for the first "dir poll" row (Ax 0, Ay 0.6, Az 0.8, Mx 0.2, My 0, Mz 0.4): Gt =
// sqrt(0 + 0.36 + 0.64) = 1. Bt = sqrt(0.04 + 0 + 0.16) ≈ 0.4472, rounded to 3 places as 0.447.
// Inc = atan2(0.6, 0.8) in degrees, 36.87. HSg = atan2(0.6, -0) = 90.
const QByteArray dirPollScript = "# directional probe\n"
                                 "Gt := roundn(sqrt(Ax^2 + Ay^2 + Az^2), 5);\n"
                                 "Bt := roundn(sqrt(Mx*Mx + My*My + Mz*Mz), 3);\n"
                                 "Inc := roundn(rad2deg(atan2(sqrt(Ax^2+Ay^2), Az)), 2);\n"
                                 "HSg := roundn(rad2deg(atan2(Ay, -Ax)), 2);\n";

// Builds a ToolConfig from the three fields the tests vary: request, column names and script text.
// Every other field keeps its default.
ToolConfig config(const QByteArray& request, const QStringList& cols, const QByteArray& script)
{
    ToolConfig config;
    config.request = request;
    config.cols = cols;
    config.expr = script;
    return config;
}

// Concatenates `times` copies of `text`. A count of zero or less gives an empty array. The refusal
// cases use it to build scripts past a length, statement or value bound.
QByteArray repeated(const QByteArray& text, int times)
{
    QByteArray all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Formats a reply list as "|v v ... v |", each value followed by a space. For example, list(3) is
// "|1 1 1 |" and list(0) is "||". With the default value 1, a sum or an element of the list can be
// read straight off the size.
QByteArray list(int size, double value = 1)
{
    QByteArray text = "|";
    for (int i = 0; i < size; ++i)
        text += QByteArray::number(value) + ' ';
    return text + '|';
}

// A literal's bytes, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's terminating NUL, so N - 1 keeps every byte before it. A conversion
    // that stops at the first NUL would cut the embedded ones off.
    return QByteArray(text, qsizetype(N - 1));
}

// The reply after a filler of items up to 64 KiB.
QByteArray after64KiB(const QByteArray& item, const QByteArray& reply)
{
    // The filler grows one whole item at a time until it reaches at least 65536 bytes. It may
    // overshoot by less than one item: "Wv:1;" is 5 bytes, so 13108 items give 65540 bytes.
    QByteArray text;
    while (text.size() < 64 * 1024)
        text += item;
    return text + reply;
}

} // namespace

// A Qt Test class. Each private slot runs as a test, and a slot ending in _data supplies the rows
// of the slot with the same name, which reads them through QFETCH.
class ToolEngineTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a request, the column names, a script, the replies evaluated in order, the
    // code evaluate must return for each reply, and the leading values of the row left by the last
    // reply.
    void evaluatesReplies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QList<double>>("lastValues");

        const QStringList dirCols{"Ax", "Ay", "Az", "Mx", "My", "Mz", "Inc", "HSg", "Gt", "Bt", "Temp"};
        const QByteArray dirRequest = "Ax?;Ay?;Az?;Mx?;My?;Mz?;Temp?;AcqS!";
        // Expected values follow the order of the columns, not of the request: the script's Inc,
        // HSg, Gt and Bt come before Temp, which the reply gives last.
        QTest::newRow("dir poll") << dirRequest << dirCols << dirPollScript
                                  << QList<QByteArray>{"Ax:0;Ay:0.6;Az:0.8;Mx:0.2;My:0;Mz:0.4;Temp:25"} << QList<int>{0}
                                  << QList<double>{0, 0.6, 0.8, 0.2, 0, 0.4, 36.87, 90, 1, 0.447, 25};
        // With Ax and Ay both 0, HSg is atan2(+0, -0): negating Ax = 0 gives -0, and atan2 of +0
        // over -0 is pi, so 180 degrees. Inc is atan2(0, 1) = 0.
        QTest::newRow("tool face of a vertical tool") << dirRequest << dirCols << dirPollScript
                                  << QList<QByteArray>{"Ax:0;Ay:0;Az:1;Mx:0.2;My:0;Mz:0.4;Temp:25"} << QList<int>{0}
                                  << QList<double>{0, 0, 1, 0.2, 0, 0.4, 0, 180, 1, 0.447, 25};
        // A column can be both computed and fed: Gt = 2 * Ax = 2 * 3 = 6, while Ax shows the
        // reply's 3.
        QTest::newRow("a column computed from a reply value")
            << QByteArray("Ax?") << QStringList{"Ax", "Gt"} << QByteArray("Gt := Ax*2")
            << QList<QByteArray>{"Ax:3"} << QList<int>{0} << QList<double>{3, 6};
        // The first reply spells the second name "AY", so "Ay" in the script names nothing bound
        // and the expected code is 2. Ax then shows no number, although the reply gave Ax:1.
        QTest::newRow("the script names a reply's value as the first reply spelled it")
            << QByteArray("Ax?;Ay?") << QStringList{"Ax"} << QByteArray("Ax := Ay")
            << QList<QByteArray>{"Ax:1;AY:2"} << QList<int>{2} << QList<double>{none};
        // The second reply's "XV:6" still feeds Xv, so Yv = 2 * 6 = 12.
        QTest::newRow("a later reply spells a name in another case")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := 2 * Xv")
            << QList<QByteArray>{"Xv:5", "XV:6"} << QList<int>{0, 0} << QList<double>{6, 12};
        // Request and second reply spell "ax", the first reply "AX", the column "Ax". Every
        // spelling reaches the column: the last row is Ax 4, Gt 8.
        QTest::newRow("a reply sets a column of another case")
            << QByteArray("ax?") << QStringList{"Ax", "Gt"} << QByteArray("Gt := Ax * 2")
            << QList<QByteArray>{"AX:3", "ax:4"} << QList<int>{0, 0} << QList<double>{4, 8};
        // The first reply makes Vc a list; a later plain number under that name gives code 3 and
        // leaves Av without a number.
        QTest::newRow("a number where the first reply had a list")
            << QByteArray("Vc?") << QStringList{"Av"} << QByteArray("Av := Vc[0]")
            << QList<QByteArray>{"Vc:|1 2|", "Vc:7"} << QList<int>{0, 3} << QList<double>{none};
        // The reverse case: Xv is bound as a number, so a later list under that name is the same
        // mismatch, with code 3.
        QTest::newRow("a list where the first reply had a number")
            << QByteArray("Xv?") << QStringList{"Yv"} << QByteArray("Yv := Xv")
            << QList<QByteArray>{"Xv:1", "Xv:|2 3|"} << QList<int>{0, 3} << QList<double>{none};
        QTest::newRow("a call where the first reply had a number")
            << QByteArray("Xv?") << QStringList{"Yv"} << QByteArray("Yv := Xv")
            << QList<QByteArray>{"Xv:1", "Xv(2)"} << QList<int>{0, 3} << QList<double>{none};
        // The second reply omits Temp, which the first gave. That row gets code 3, and both
        // columns show no number, Xv as well, although the reply gave Xv:2.
        QTest::newRow("a column the first reply set, left out later")
            << QByteArray("Xv?") << QStringList{"Xv", "Temp"} << QByteArray("Xv := Xv")
            << QList<QByteArray>{"Xv:1;Temp:25", "Xv:2"} << QList<int>{0, 3} << QList<double>{none, none};
        // Wv is neither a column nor read by the script, so leaving it out of the second reply
        // keeps code 0.
        QTest::newRow("a value no row shows may be left out")
            << QByteArray("Xv?") << QStringList{"Yv"} << QByteArray("Yv := Xv")
            << QList<QByteArray>{"Xv:1;Wv:4", "Xv:2"} << QList<int>{0, 0} << QList<double>{2};
        // A row not computed holds what its reply gave of the columns the
        // script does not compute, and no number for the others. A name no
        // reply has given yet is no value of the row's either.
        QTest::newRow("a value first given by a later reply")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := Xv + Zv")
            << QList<QByteArray>{"Xv:1", "Xv:2;Zv:10", "Xv:3"} << QList<int>{3, 0, 3} << QList<double>{3, none, none};
        // Once the fourth reply gives Zv again, the row computes: Yv = 4 + 20 = 24.
        QTest::newRow("a value first given by a later reply, given again")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := Xv + Zv")
            << QList<QByteArray>{"Xv:1", "Xv:2;Zv:10", "Xv:3", "Xv:4;Zv:20"} << QList<int>{3, 0, 3, 0}
            << QList<double>{4, 24, 20};
        // No reply gives Qv, so every row gets code 3. Even Xv, which the script computes, shows
        // no number.
        QTest::newRow("a column no reply gives")
            << QByteArray("Xv?") << QStringList{"Xv", "Qv"} << QByteArray("Xv := 2 * Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2"} << QList<int>{3, 3} << QList<double>{none, none};
        // Here Xv is only read, not assigned, so its reply value 2 still shows, while Yv, which
        // reads Qv, does not.
        QTest::newRow("a column no reply gives, read by the script")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv", "Qv"} << QByteArray("Yv := Xv + Qv")
            << QList<QByteArray>{"Xv:1", "Xv:2"} << QList<int>{3, 3} << QList<double>{2, none, none};
        // What a row shows of a column the script assigns is what the script
        // computed for its reply: a condition that passes the assignment by
        // leaves the column without a value of this reply.
        QTest::newRow("a conditional assignment passed by")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv := 1 / Xv;")
            << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<int>{0, 4} << QList<double>{-1, none};
        // When the reply itself gives Yv:100, the skipped assignment leaves that value standing,
        // with code 0.
        QTest::newRow("a conditional assignment passed by, the reply giving the column")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv := 1 / Xv;")
            << QList<QByteArray>{"Xv:4", "Xv:-1;Yv:100"} << QList<int>{0, 0} << QList<double>{-1, 100};
        // Order does not matter: the skipped run comes first (code 4), and the next reply still
        // computes 1 / 4 = 0.25.
        QTest::newRow("a conditional assignment made after one passed by")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv := 1 / Xv;")
            << QList<QByteArray>{"Xv:-1", "Xv:4"} << QList<int>{4, 0} << QList<double>{4, 0.25};
        // Both branches assign Yv, so every reply computes it: Xv -1 takes the else branch and
        // gives Yv 2.
        QTest::newRow("an assignment in either branch")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv := 1; else Yv := 2;")
            << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<int>{0, 0} << QList<double>{-1, 2};
        // The assignment sits inside one arm of a ternary. With Xv -1 it is skipped, the code is
        // 4, and both Yv and Zv show no number.
        QTest::newRow("a conditional assignment in an expression")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Zv := Xv > 0 ? (Yv := 1) : 0")
            << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<int>{0, 4} << QList<double>{-1, none, none};
        // `+=` reads Yv before writing it, and no reply gives Yv, so even the reply that runs the
        // branch (Xv 4) gets code 4.
        QTest::newRow("a conditional compound assignment adds to a value no reply gave")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv += Xv;")
            << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<int>{4, 4} << QList<double>{-1, none};
        // Inside the condition the swap both writes and reads Yv, so a reply that skips it leaves
        // Yv with no value of its own (code 4).
        QTest::newRow("a conditional swap")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("var t := 2 * Xv; if (Xv > 0) t <=> Yv;")
            << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<int>{0, 4} << QList<double>{-1, none};
        // The swap moves Vc[1], which is 6, into Yv.
        QTest::newRow("a column swapped with a list element")
            << QByteArray("Vc?") << QStringList{"Yv"} << QByteArray("Vc[1] <=> Yv")
            << QList<QByteArray>{"Vc:|5 6|"} << QList<int>{0} << QList<double>{6};
        // Tv is computed only when Xv > 0, but each reply also gives Tv, so with Xv -1 Yv takes
        // the reply's 7.
        QTest::newRow("a name the script reads, computed only under a condition, the reply giving it")
            << QByteArray("Xv?;Tv?") << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Tv := 1 / Xv; Yv := Tv")
            << QList<QByteArray>{"Xv:4;Tv:0", "Xv:-1;Tv:7"} << QList<int>{0, 0} << QList<double>{-1, 7};
        // The library read "Lv[1]" on a number as "Lv*1".
        QTest::newRow("an index on a name the first reply gave as a number")
            << QByteArray("Xv?") << QStringList{"Xv", "Wv"} << QByteArray("Wv := Lv[0] + Lv[1]")
            << QList<QByteArray>{"Xv:1;Lv:5", "Xv:2;Lv:7", "Xv:3;Lv:|1 2|"} << QList<int>{2, 2, 2}
            << QList<double>{3, none};
        // The first reply makes Lv a list (Wv = 1 + 2 = 3). A later plain 5 gives code 3, leaving
        // Wv without a number while Xv shows 1.
        QTest::newRow("an index on a name the first reply gave as a list")
            << QByteArray("Xv?") << QStringList{"Xv", "Wv"} << QByteArray("Wv := Lv[0] + Lv[1]")
            << QList<QByteArray>{"Xv:3;Lv:|1 2|", "Xv:1;Lv:5"} << QList<int>{0, 3} << QList<double>{1, none};
        // "Yv := (" does not compile, so each reply gets code 2. Columns show only what that reply
        // gave: Xv 6, and no Zv, because the second reply omits it.
        QTest::newRow("a row under a script that does not compile holds its reply's values")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := (")
            << QList<QByteArray>{"Xv:5;Zv:1", "Xv:6"} << QList<int>{2, 2} << QList<double>{6, none, none};
        // The script's assignment replaces the reply's Yv:100: with Xv 2 the last row shows Yv =
        // 4.
        QTest::newRow("a reply item named like a computed column")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := 2 * Xv")
            << QList<QByteArray>{"Xv:1;Yv:100", "Xv:2"} << QList<int>{0, 0} << QList<double>{2, 4};
        // The swap also replaces the reply's Yv:100: with Xv 2, t = 4 moves into Yv.
        QTest::newRow("a reply item named like a column the script swaps")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("var t := 2 * Xv; Yv <=> t")
            << QList<QByteArray>{"Xv:1;Yv:100", "Xv:2"} << QList<int>{0, 0} << QList<double>{2, 4};
        // Names that differ only in case are two, as the script spells them.
        QTest::newRow("columns that differ only in case")
            << QByteArray("Xv?") << QStringList{"a", "A"} << QByteArray("a := Xv; A := 2 * Xv")
            << QList<QByteArray>{"Xv:3", "Xv:4"} << QList<int>{0, 0} << QList<double>{4, 8};
        // One reply item "av" feeds both the "av" and the "AV" columns before the script runs. AV
        // = 2 * 4 = 8 then replaces the fed value.
        QTest::newRow("a reply sets the columns of its name in either case")
            << QByteArray("av?") << QStringList{"av", "AV"} << QByteArray("AV := 2 * av")
            << QList<QByteArray>{"av:3", "av:4"} << QList<int>{0, 0} << QList<double>{4, 8};
        // Two reply names that differ only in case stay two script names. The third reply gives GX
        // 9 and Gx 2, so Sv = 9 - 2 = 7.
        QTest::newRow("reply names that differ only in case")
            << QByteArray("Gx?") << QStringList{"Sv"} << QByteArray("Sv := GX - Gx")
            << QList<QByteArray>{"Gx:1;GX:3", "gx:5", "GX:9;Gx:2"} << QList<int>{0, 0, 0} << QList<double>{7};
        // The second reply gives only "Gx:5", and both GX and Gx take it: Sv = 5 + 5 = 10.
        QTest::newRow("a reply spelling one of two names of one case gives it to both")
            << QByteArray("Gx?") << QStringList{"Sv"} << QByteArray("Sv := GX + Gx")
            << QList<QByteArray>{"Gx:1;GX:3", "Gx:5"} << QList<int>{0, 0} << QList<double>{10};
        // Columns named like reserved words or functions get code 6, and every column shows no
        // number, Xv included.
        QTest::newRow("columns named like reserved words have no variable")
            << QByteArray("Av?") << QStringList{"if", "sqrt", "Xv"} << QByteArray("Xv := Av + 1")
            << QList<QByteArray>{"Av:1"} << QList<int>{6} << QList<double>{none, none, none};
        // 200 ones and 55 twos bind: Xv = Al[199] + Bl[54] = 1 + 2 = 3.
        QTest::newRow("lists of 200 and 55 bind both")
            << QByteArray("Al?;Bl?") << QStringList{"Xv"} << QByteArray("Xv := Al[199] + Bl[54]")
            << QList<QByteArray>{"Al:" + list(200) + ";Bl:" + list(55, 2)} << QList<int>{0} << QList<double>{3};
        // This row differs from the previous one by a single element of Bl, and it fails to
        // compile (code 2). The pair pins the bound on how many elements a reply's lists may bind.
        QTest::newRow("a list of 56 after 200 does not fit")
            << QByteArray("Al?;Bl?") << QStringList{"Xv"} << QByteArray("Xv := Bl[0]")
            << QList<QByteArray>{"Al:" + list(200) + ";Bl:" + list(56)} << QList<int>{2} << QList<double>{none};
        // The list keeps its tail, which the reply did not give: its row is marked.
        QTest::newRow("a shorter list")
            << QByteArray("Vc?") << QStringList{"Av", "b", "c"} << QByteArray("Av := Vc[0]; b := Vc[1]; c := Vc[2]")
            << QList<QByteArray>{"Vc:|1 2 3|", "Vc:[9]", "Vc:|4 5 6 7|"} << QList<int>{0, 3, 0} << QList<double>{4, 5, 6};
        // Zv first appears in a later reply and is dropped without a fault. Yv, a column the
        // script does not compute, shows that reply's 7, and r = 2. The first reply lacks Yv, so
        // it gets code 3.
        QTest::newRow("a later new name is dropped")
            << QByteArray("Xv?") << QStringList{"r", "Yv"} << QByteArray("r := Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2;Zv:5;Yv:7"} << QList<int>{3, 0} << QList<double>{2, 7};
        // Two items of one name in one reply: the later one wins, so Xv is 5, not 1.
        QTest::newRow("a later item of one name wins")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray("Xv := Xv")
            << QList<QByteArray>{"Xv:1;Xv:5"} << QList<int>{0} << QList<double>{5};
        // n is a column no reply gives, read before it is written, so each reply gets code 4 and n
        // shows no number instead of the sums 1, 3, 6.
        QTest::newRow("a running sum is computed from an earlier reply's value")
            << QByteArray("Xv?") << QStringList{"n"} << QByteArray("n := n + Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2", "Xv:3"} << QList<int>{4, 4, 4} << QList<double>{none};
        // "abc" does not read as a number and counts as 0, so Yv = 0 + 1 = 1.
        QTest::newRow("a value that does not read counts 0")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv + 1")
            << QList<QByteArray>{"Xv:abc"} << QList<int>{0} << QList<double>{0, 1};
        // A "$" prefix reads as hexadecimal: "$ff" gives 255.
        QTest::newRow("hexadecimal values")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Vc[1]")
            << QList<QByteArray>{"Xv:$ff;Vc:|$0000000100000010|"} << QList<int>{0} << QList<double>{255, 16};
        // A quoted value is not bound, so "Yv := Xv" has no Xv to name and gets code 2.
        QTest::newRow("quoted texts bind nothing")
            << QByteArray("Xv?") << QStringList{"Yv"} << QByteArray("Yv := Xv")
            << QList<QByteArray>{"Xv:\"12\""} << QList<int>{2} << QList<double>{none};
        // "Xv(1)" answers the requested name Xv, so the code is 0, but it binds nothing; the
        // script needs no Xv here.
        QTest::newRow("a call answers the name test but binds nothing")
            << QByteArray("Xv?") << QStringList{"Yv"} << QByteArray("Yv := 1")
            << QList<QByteArray>{"Xv(1)"} << QList<int>{0} << QList<double>{1};
        // The first reply lacks the requested Yv and gets code 1. The second has both, and Xv
        // shows 2.
        QTest::newRow("a reply without a requested name")
            << QByteArray("Xv?;Yv?") << QStringList{"Xv"} << QByteArray("Xv := Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2;Yv:3"} << QList<int>{1, 0} << QList<double>{2};
        // "AcqS!" in the request is not a name the reply must answer, so a reply without it still
        // gets code 0.
        QTest::newRow("actions are no requested names")
            << QByteArray("AcqS!") << QStringList{"Xv"} << QByteArray("Xv := 4")
            << QList<QByteArray>{"Temp:2"} << QList<int>{0} << QList<double>{4};
        // With no request at all, even an empty reply and a reply of junk bytes get code 0; the
        // script alone sets Xv to 4.
        QTest::newRow("an empty request passes everything")
            << QByteArray() << QStringList{"Xv"} << QByteArray("Xv := 4")
            << QList<QByteArray>{"", "junk \x01\xff"} << QList<int>{0, 0} << QList<double>{4};
        // A script that fails to compile keeps failing: code 2 for every reply, not only the
        // first.
        QTest::newRow("syntax errors stay")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray("Xv := (Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2"} << QList<int>{2, 2} << QList<double>{none};
        // An empty script is not compiled (code 2), yet the row still shows the reply's Xv 1.
        QTest::newRow("an empty script")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray()
            << QList<QByteArray>{"Xv:1"} << QList<int>{2} << QList<double>{1};
        // The first reply binds a list of 12, so index 13 is out of range for that binding. The
        // later reply of 14 does not rescue it: code 2 again.
        QTest::newRow("element 13 of 12")
            << QByteArray("Vc?") << QStringList{"Xv"} << QByteArray("Xv := Vc[13]")
            << QList<QByteArray>{"Vc:" + list(12), "Vc:" + list(14)} << QList<int>{2, 2} << QList<double>{none};
        // Constant index expressions fold: Vc[1+1] is 3 and Vc[sqrt(4) - 2] is Vc[0] = 1, so Xv =
        // 4. "Vc[]" is the length, 3.
        QTest::newRow("a constant index that folds")
            << QByteArray("Vc?") << QStringList{"Xv", "n"} << QByteArray("Xv := Vc[1+1] + Vc[sqrt(4) - 2]; n := Vc[]")
            << QList<QByteArray>{"Vc:|1 2 3|"} << QList<int>{0} << QList<double>{4, 3};
        // The requested name comes after more than 64 KiB of other items and is still found. Wv is
        // read from the filler: Xv = 5, Yv = 5 + 2 = 7.
        QTest::newRow("a reply of 64 KiB")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv + Wv")
            << QList<QByteArray>{after64KiB("Wv:1;", "Xv:4"), after64KiB("Wv:2;", "Xv:5")} << QList<int>{0, 0}
            << QList<double>{5, 7};
        // One list of 32768 sevens, each written "7 ", is about 64 KiB, far beyond what a reply's
        // lists may bind: code 2.
        QTest::newRow("a list of 64 KiB does not fit")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray("Xv := Vc[0]")
            << QList<QByteArray>{"Xv:1;Vc:" + list(32 * 1024, 7)} << QList<int>{2} << QList<double>{none};
        // 65536 "n" bytes followed by ":1" form a single item name of 64 KiB. It is passed over,
        // and Xv:3 gives Xv = 6.
        QTest::newRow("a name of 64 KiB")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray("Xv := Xv * 2")
            << QList<QByteArray>{after64KiB("n", ":1;Xv:3")} << QList<int>{0} << QList<double>{6};
        // Bytes after the last good item, NULs and control bytes included, do not hinder reading
        // Xv:4, so Yv is 5.
        QTest::newRow("control bytes and NULs after the items")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv + 1")
            << QList<QByteArray>{bytes("Xv:4;\r\n\x7f\xff\0;\0:9\x1b[2J")} << QList<int>{0} << QList<double>{4, 5};
        // Junk before the items hides the requested name in the first reply (code 1). In the
        // second reply, "Xv:\0" is followed by "Xv:6", and the later item wins: Yv = 7.
        QTest::newRow("control bytes and NULs before the items")
            << QByteArray("Xv?") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv + 1")
            << QList<QByteArray>{bytes("\0\x01\x1b[2J;Xv:4"), bytes("Xv:\0;Xv:6")} << QList<int>{1, 0}
            << QList<double>{6, 7};
        // A NUL splitting "X" from "v" means the requested name never appears: code 1, and Xv has
        // no number.
        QTest::newRow("a NUL inside the requested name")
            << QByteArray("Xv?") << QStringList{"Xv"} << QByteArray("Xv := 1")
            << QList<QByteArray>{bytes("X\0v:4")} << QList<int>{1} << QList<double>{none};
        // w takes Vc's first two values (1, 2), and u = w + 1 = (2, 3), so Xv = w[1] + u[0] = 2 +
        // 2 = 4.
        QTest::newRow("a list filled from a list at least as long")
            << QByteArray("Vc?") << QStringList{"Xv"} << QByteArray("var w[2] := Vc; var u[2] := w + 1; Xv := w[1] + u[0]")
            << QList<QByteArray>{"Vc:|1 2 3|"} << QList<int>{0} << QList<double>{4};
        // Vc[0] = 5 takes the case (Xv 1); Vc[0] = -5 takes the default, so the last Xv is 2.
        QTest::newRow("a switch with a default")
            << QByteArray("Vc?") << QStringList{"Xv"} << QByteArray("switch { case Vc[0] > 0 : Xv := 1; default : Xv := 2; }")
            << QList<QByteArray>{"Vc:[5]", "Vc:[-5]"} << QList<int>{0, 0} << QList<double>{2};
        // Vc[0] > 0 picks w[2] * k = 3 * 2 = 6.
        QTest::newRow("local values and conditions")
            << QByteArray("Vc?") << QStringList{"Xv"}
            << QByteArray("var w[3] := {1, 2, 3}; var k := 2; Xv := if (Vc[0] > 0, w[2] * k, 0)")
            << QList<QByteArray>{"Vc:[5]"} << QList<int>{0} << QList<double>{6};
    }

    // row is declared outside the loop, so after the last reply it still holds that reply's row,
    // which the lastValues check below reads.
    void evaluatesReplies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, cols);
        QFETCH(QByteArray, script);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<int>, results);
        QFETCH(QList<double>, lastValues);

        ToolEngine engine(config(request, cols, script));
        ToolDataRow row;
        for (qsizetype i = 0; i < replies.size(); ++i) {
            // A fresh row for each reply, evaluated against the same engine, so bindings from the
            // first reply carry on.
            row = ToolDataRow(replies[i], QDateTime::currentDateTime());
            const int result = engine.evaluate(row);
            // On a wrong code, the engine's error text becomes the failure message.
            QVERIFY2(result == results[i], engine.errorText().c_str());
            // Only code 0 may leave the row marked ok; every other code must clear it.
            QCOMPARE(row.ok, results[i] == 0);
            // Whatever the code, the row always holds one value per column, which is NaN where it
            // holds no number.
            QCOMPARE(row.values.size(), std::size_t(cols.size()));
        }
        // Only as many leading columns as lastValues lists are compared; columns past them go
        // unchecked.
        for (qsizetype i = 0; i < lastValues.size(); ++i)
            QCOMPARE(row.values[std::size_t(i)], lastValues[i]);
    }

    // A value a row shows is valid when its reply gave it, or when the script
    // computed it for this reply from such values only; values an earlier
    // reply left behind, and values that are no number, mark the row. Each
    // row of a case: what the engine answers and the values the row holds.
    void marksFollowWhereValuesComeFrom_data()
    {
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QList<QList<double>>>("values");
        // A clamp whose condition holds only for hot readings; it is applied to both reply
        // sequences below.
        const QByteArray clamp = "if (Temp > 100) Temp := 100;";
        // Only 150 passes the condition and becomes 100. Every other reply's Temp passes through
        // unchanged with code 0.
        QTest::newRow("a clamp keeps the reply's value it passes by")
            << QStringList{"Temp"} << clamp
            << QList<QByteArray>{"Temp:50", "Temp:150", "Temp:70", "Temp:80", "Temp:90", "Temp:60"}
            << QList<int>{0, 0, 0, 0, 0, 0} << QList<QList<double>>{{50}, {100}, {70}, {80}, {90}, {60}};
        // The second reply does not give Temp, so the skipped clamp leaves only the earlier 100,
        // which is no value of this reply: code 4 and no number.
        QTest::newRow("a clamp of a value the reply did not give")
            << QStringList{"Temp"} << clamp << QList<QByteArray>{"Temp:150", "Xv:1"} << QList<int>{0, 4}
            << QList<QList<double>>{{100}, {none}};
        // Reply one: Zv stays 2, so Yv = 1 + 2 = 3. Reply two: Zv is set to 0, so Yv = -1 + 0 =
        // -1.
        QTest::newRow("a conditional assignment passed by keeps the reply's value")
            << QStringList{"Xv", "Yv", "Zv"} << QByteArray("if (Xv < 0) Zv := 0; Yv := Xv + Zv")
            << QList<QByteArray>{"Xv:1;Zv:2", "Xv:-1;Zv:5"} << QList<int>{0, 0}
            << QList<QList<double>>{{1, 3, 2}, {-1, -1, 0}};
        // Xv -1 makes Yv := Yv keep the 4 an earlier reply left, so the row gets code 4. Once the
        // reply gives Yv:7, that value is its own.
        QTest::newRow("a ternary takes a value an earlier reply left")
            << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv > 0 ? Xv : Yv")
            << QList<QByteArray>{"Xv:4", "Xv:-1", "Xv:-1;Yv:7"} << QList<int>{0, 4, 0}
            << QList<QList<double>>{{4, 4}, {-1, none}, {-1, 7}};
        // Swapping needs both sides from this reply: Zv alone gives code 4 twice, and Yv 1 with Zv
        // 2 swaps to 2 and 1.
        QTest::newRow("a swap with a reply that gives one side")
            << QStringList{"Yv", "Zv"} << QByteArray("Yv <=> Zv") << QList<QByteArray>{"Zv:3", "Zv:5", "Yv:1;Zv:2"}
            << QList<int>{4, 4, 0} << QList<QList<double>>{{none, none}, {none, none}, {2, 1}};
        // Yv := Yv is valid only when the reply gives Yv: Xv:1 gets code 4, Yv:7 shows 7.
        QTest::newRow("a self-assignment") << QStringList{"Yv"} << QByteArray("Yv := Yv") << QList<QByteArray>{"Xv:1", "Yv:7"}
                                           << QList<int>{4, 0} << QList<QList<double>>{{none}, {7}};
        // Xv 0 takes the default, which keeps Yv from an earlier reply: code 4. Xv -2 computes Yv
        // = 2.
        QTest::newRow("a switch whose default keeps a value an earlier reply left")
            << QStringList{"Xv", "Yv"}
            << QByteArray("switch { case Xv > 0 : Yv := Xv; case Xv < 0 : Yv := -Xv; default : Yv := Yv; }")
            << QList<QByteArray>{"Xv:3", "Xv:0", "Xv:-2"} << QList<int>{0, 4, 0}
            << QList<QList<double>>{{3, 3}, {0, none}, {-2, 2}};
        // With Xv 3 both cases hold (Yv 3, Zv 3). With Xv 1 only the first runs, and the row gets
        // code 4 with both computed columns shown as no number.
        QTest::newRow("a multi-switch runs every case that holds")
            << QStringList{"Xv", "Yv", "Zv"} << QByteArray("[*] { case Xv > 0 : Yv := Xv; case Xv > 1 : Zv := Xv; }")
            << QList<QByteArray>{"Xv:3", "Xv:1"} << QList<int>{0, 4} << QList<QList<double>>{{3, 3, 3}, {1, none, none}};
        // A column named like a function of the language has no variable: it always holds 0.
        QTest::newRow("columns named like functions")
            << QStringList{"max", "avg", "Xv"} << QByteArray("var k := Xv") << QList<QByteArray>{"max:7;avg:2;Xv:1"}
            << QList<int>{6} << QList<QList<double>>{{none, none, 1}};
        // 1 / 0 is no finite number, so the row gets code 5 and Yv shows NaN.
        QTest::newRow("a quotient that is no number")
            << QStringList{"Xv", "Yv"} << QByteArray("Yv := 1 / Xv") << QList<QByteArray>{"Xv:2", "Xv:0"} << QList<int>{0, 5}
            << QList<QList<double>>{{2, 0.5}, {0, none}};
        // The null arm of the ternary likewise gives code 5 for Xv -2.
        QTest::newRow("null is no number") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv > 0 ? Xv : null")
                                           << QList<QByteArray>{"Xv:2", "Xv:-2"} << QList<int>{0, 5}
                                           << QList<QList<double>>{{2, 2}, {-2, none}};
        // Which way a condition went depends on the value it was computed
        // from: what it may assign holds no value of this reply when that one
        // is not the reply's own, whichever way it went.
        QTest::newRow("a condition on a value an earlier reply left, taken")
            << QStringList{"Xv", "Zv"} << QByteArray("if (Yv > 0) Zv := Xv; else Zv := 1; Yv := Xv")
            << QList<QByteArray>{"Xv:1;Yv:0", "Xv:2"} << QList<int>{0, 4} << QList<QList<double>>{{1, 1}, {2, none}};
        // Yv is given only by the first reply. The second run tests the Yv the script stored
        // earlier, so Temp loses its validity even though no assignment ran.
        QTest::newRow("a condition on a value an earlier reply left, passed by")
            << QStringList{"Temp"} << QByteArray("if (Yv > 0) Temp := 100; Yv := 1")
            << QList<QByteArray>{"Temp:50;Yv:0", "Temp:60"} << QList<int>{0, 4} << QList<QList<double>>{{50}, {none}};
        // "&" short-circuits: with Xv -1 the assignment to Yv is skipped, giving code 4.
        QTest::newRow("a short circuit passes an assignment by")
            << QStringList{"Xv", "Yv"} << QByteArray("Xv > 0 & (Yv := Xv) > 0") << QList<QByteArray>{"Xv:2", "Xv:-1"}
            << QList<int>{0, 4} << QList<QList<double>>{{2, 2}, {-1, none}};
        // mand stops at Xv > 0 being false, so (Yv := Xv) never runs for Xv -1: code 4.
        QTest::newRow("mand stops at its first false argument")
            << QStringList{"Xv", "Yv"} << QByteArray("mand(Xv > 0, (Yv := Xv) > 0, 1)") << QList<QByteArray>{"Xv:2", "Xv:-1"}
            << QList<int>{0, 4} << QList<QList<double>>{{2, 2}, {-1, none}};
        // t carries the earlier run's Xv into Yv, which is no value of this reply: code 4 both
        // times.
        QTest::newRow("a local defined without a value keeps an earlier run's")
            << QStringList{"Xv", "Yv"} << QByteArray("var t {}; Yv := t; t := Xv") << QList<QByteArray>{"Xv:1", "Xv:2"}
            << QList<int>{4, 4} << QList<QList<double>>{{1, none}, {2, none}};
        // w = {Xv, 2, ?}. Then w[2] = 2 * Xv, and sum = 3 * Xv + 2: 5 for Xv 1, and 8 for Xv 2.
        QTest::newRow("a local list is the script's own")
            << QStringList{"Xv", "Yv"} << QByteArray("var w[3] := {Xv, 2}; w[2] := w[0] * w[1]; Yv := sum(w)")
            << QList<QByteArray>{"Xv:1", "Xv:2"} << QList<int>{0, 0} << QList<QList<double>>{{1, 5}, {2, 8}};
        // A condition the expression library folds to a constant is that
        // constant: it chooses alike for every reply, and what the folded
        // part would have run, it did not.
        QTest::newRow("a condition folded true by an or with a number")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) | 1) Zv := 2;") << QList<QByteArray>{"Yv:0", "Yv:1"}
            << QList<int>{0, 0} << QList<QList<double>>{{0, 2}, {1, 2}};
        // "& 0" folds false: Zv shows the reply's 5, and once the reply stops giving Zv, it gets
        // code 4.
        QTest::newRow("a condition folded false by an and with 0")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) & 0) Zv := 2;")
            << QList<QByteArray>{"Yv:1;Zv:5", "Yv:1"} << QList<int>{0, 4} << QList<QList<double>>{{1, 5}, {1, none}};
        // "0 <= 1" folds true, so Zv always takes Yv: 3, then 0.
        QTest::newRow("a condition folded true by an or with a comparison of numbers")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) | (0 <= 1)) Zv := Yv;")
            << QList<QByteArray>{"Yv:3", "Yv:0"} << QList<int>{0, 0} << QList<QList<double>>{{3, 3}, {0, 0}};
        // w[] is the constant 2, so "2 < 2" folds the condition false and the else branch always
        // runs: Zv = Yv, which is 1, then 4.
        QTest::newRow("a condition folded by the length of a list")
            << QStringList{"Yv", "Zv"} << QByteArray("var w[2]; if ((Yv == 1) & (w[] < 2)) Zv := 2; else Zv := Yv;")
            << QList<QByteArray>{"Yv:1", "Yv:4"} << QList<int>{0, 0} << QList<QList<double>>{{1, 1}, {4, 4}};
        // ~{1; 2} is 2, a true constant, so the whole "|" folds and Zv := Yv never runs. Zv shows
        // the reply's 7, then nothing (code 4).
        QTest::newRow("a short circuit folded whole runs neither operand")
            << QStringList{"Xv", "Zv"} << QByteArray("Xv := ((Zv := Yv) > 0) | ~{1; 2};")
            << QList<QByteArray>{"Yv:2;Zv:7", "Yv:2"} << QList<int>{0, 4} << QList<QList<double>>{{1, 7}, {none, none}};
        // "| 0" cannot decide, so the left side runs: Yv 2 gives Zv 2 and Xv 1, while Yv -2 gives
        // Zv -2 and Xv 0.
        QTest::newRow("a short circuit whose second operand decides nothing runs its first")
            << QStringList{"Xv", "Zv"} << QByteArray("Xv := ((Zv := Yv) > 0) | 0;")
            << QList<QByteArray>{"Yv:2;Zv:7", "Yv:-2"} << QList<int>{0, 0} << QList<QList<double>>{{1, 2}, {0, -2}};
        // The library keeps only the null of a comparison with null: the other
        // side never runs, and the comparison is 1 for "==", 0 for "!=".
        QTest::newRow("a comparison with null runs neither side")
            << QStringList{"Yv", "Zv"} << QByteArray("Zv := ((Zv := Yv) == null) + Zv;")
            << QList<QByteArray>{"Yv:2;Zv:5", "Yv:3"} << QList<int>{0, 4} << QList<QList<double>>{{2, 6}, {3, none}};
        // The comparison with null is always 1, whatever the ternary would give.
        QTest::newRow("a condition compared with null is not run")
            << QStringList{"Yv", "Zv"} << QByteArray("Zv := (Yv > 1 ? 1 : 2) == null;")
            << QList<QByteArray>{"Yv:2", "Yv:0"} << QList<int>{0, 0} << QList<QList<double>>{{2, 1}, {0, 1}};
        // The "!=" is always 0, so the else branch runs for every reply: Zv 5.
        QTest::newRow("null unequal to a condition chooses alike for every reply")
            << QStringList{"Yv", "Zv"} << QByteArray("if (null != (Yv > 1 ? 1 : 2)) Zv := Yv; else Zv := 5;")
            << QList<QByteArray>{"Yv:2", "Yv:0"} << QList<int>{0, 0} << QList<QList<double>>{{2, 5}, {0, 5}};
        // Its text was once recorded without the "~", which did not compile.
        QTest::newRow("a condition that begins with a sequence")
            << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := ~{Zv := Xv; Zv} > 0 ? Xv : 0")
            << QList<QByteArray>{"Xv:2", "Xv:-1"} << QList<int>{0, 0} << QList<QList<double>>{{2, 2, 2}, {-1, 0, -1}};
        // Both replies are expected to get code 4 with Xv showing no number, through sequences
        // that both read and write Xv inside the case conditions.
        QTest::newRow("a multi-switch with sequences in its conditions")
            << QStringList{"Xv"}
            << QByteArray("mor(Ix != Ix, (Xv -= Ix) > 0);\n[*] { case Ix != Xv : Xv -= Ix; "
                          "case Ix != abs(Xv + ~{Xv += Xv; null}) : Xv += if (~{Xv += Ix; -3} > -3, -3, -3); }")
            << QList<QByteArray>{"Ix:1", "Ix:2"} << QList<int>{4, 4} << QList<QList<double>>{{none}, {none}};
        // Which list "w[]" names the reading cannot tell, so neither whether
        // the library folded the condition: a run it cannot follow.
        QTest::newRow("a condition on the length of a name of two lists")
            << QStringList{"Yv", "Zv"} << QByteArray("~{var w[2]; Zv := w[]}; ~{var w[3]; if ((Yv == 1) & (w[] < 3)) Zv := 2;}")
            << QList<QByteArray>{"Yv:1", "Yv:0"} << QList<int>{7, 7} << QList<QList<double>>{{1, none}, {0, none}};
        // Reply two swaps Yv 5 with w[1] = 2, so Yv = 2 + 5 = 7. Reply one has no Yv of its own:
        // code 4.
        QTest::newRow("a list element swapped with a value an earlier reply left")
            << QStringList{"Yv"} << QByteArray("var w[2] := {1, 2}; w[1] <=> Yv; Yv := Yv + w[1]")
            << QList<QByteArray>{"Xv:1", "Yv:5"} << QList<int>{4, 0} << QList<QList<double>>{{none}, {7}};
    }

    // Runs each reply sequence through one engine with an empty request, so no name test applies.
    // Every column of every row is checked, not only the last row's.
    void marksFollowWhereValuesComeFrom()
    {
        QFETCH(QStringList, cols);
        QFETCH(QByteArray, script);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<int>, results);
        QFETCH(QList<QList<double>>, values);

        ToolEngine engine(config({}, cols, script));
        for (qsizetype i = 0; i < replies.size(); ++i) {
            // A new row for each reply, unlike in evaluatesReplies, because the values are
            // compared inside the loop.
            ToolDataRow row(replies[i], QDateTime::currentDateTime());
            const int result = engine.evaluate(row);
            // The message names the reply's index, the code returned and the engine's error text.
            QVERIFY2(result == results[i], qPrintable(QStringLiteral("reply %1: %2 %3").arg(i).arg(result).arg(engine.errorText().c_str())));
            QCOMPARE(row.values.size(), std::size_t(values[i].size()));
            for (qsizetype column = 0; column < values[i].size(); ++column)
                QCOMPARE(row.values[std::size_t(column)], values[i][column]);
        }
    }

    // errorText is empty until evaluate has run, then reports the compile failure, or "No Error"
    // after a success.
    void errorTextFollowsTheCompilation()
    {
        ToolEngine failing(config("Xv?", {"Xv"}, "Xv := Ay"));
        QCOMPARE(failing.errorText(), std::string());
        ToolDataRow row("Xv:1", {});
        // "Ay" is neither requested nor given by "Xv:1", so the script cannot compile.
        QCOMPARE(failing.evaluate(row), ToolEngine::NotCompiled);
        const QString text = QString::fromStdString(failing.errorText());
        // The message must begin with "ERR", three digits and " - ", and must name 'Ay'.
        QVERIFY2(QRegularExpression(QStringLiteral("^ERR\\d{3} - .*'Ay'")).match(text).hasMatch(), qPrintable(text));

        // The same row, which gave Xv:1, is evaluated again by a separate engine whose script
        // compiles.
        ToolEngine working(config("Xv?", {"Xv"}, "Xv := 2 * Xv"));
        QCOMPARE(working.evaluate(row), ToolEngine::Valid);
        QCOMPARE(working.errorText(), std::string("No Error"));
    }

    // The test expects the engine to keep the configuration as it was at construction: changing
    // the caller's object afterwards does not reach evaluate, so r = 1 + 2 = 3.
    void theConfigurationMayChangeAfterwards()
    {
        ToolConfig changing = config("Ax?;Ay?", {"r"}, "r := Ax + Ay");
        ToolEngine engine(changing);
        changing = config("Other?", {"q"}, "q := 1");
        ToolDataRow row("Ax:1;Ay:2", {});
        QCOMPARE(engine.evaluate(row), ToolEngine::Valid);
        QCOMPARE(row.values, std::vector<double>{3});
    }

    // Each row is a script the engine must refuse at compile time, a reply to evaluate it with,
    // and text that must appear in the error.
    void hostileScriptsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("reason"); // the refusal's own words, so that no other refusal passes
        // Each bound's message is kept as a constant, so that rows that break the same bound share
        // one expected text.
        const QByteArray notConstant = "Index of 'Vc' is not a constant";
        const QByteArray outOfRange = "Index of 'Vc' is out of range";
        // Builds the reserved-symbol message for one loop keyword, quoting the word.
        const auto noLoop = [](const char* word) { return QByteArray("Invalid use of reserved symbol '") + word + '\''; };
        const QByteArray tooLong = "The script is longer than 32768 bytes";
        const QByteArray tooManyStatements = "The script has more than 1000 statements";
        const QByteArray tooDeep = "The script nests deeper than 32 brackets";
        const QByteArray tooManyValues = "The script touches more than 1048576 vector values";
        const QByteArray tooManyLocals = "Local vectors hold more than 65536 values";
        // An index read from the reply could be any value, here 1000000, so only constant indices
        // compile.
        QTest::newRow("read at an index from the reply") << QByteArray("Xv := Vc[Ix]") << QByteArray("Vc:|1 2|;Ix:1000000")
                                                         << notConstant;
        QTest::newRow("write at an index from the reply") << QByteArray("Vc[Ix] := 7") << QByteArray("Vc:|1 2|;Ix:300")
                                                          << notConstant;
        // A local variable is no constant either, even one set to 1.
        QTest::newRow("index of a local value") << QByteArray("var k := 1; Xv := Vc[k]") << QByteArray("Vc:|1 2|;Ix:0")
                                                << notConstant;
        QTest::newRow("index of an element") << QByteArray("Xv := Vc[Vc[0]]") << QByteArray("Vc:|1 2|;Ix:0") << notConstant;
        QTest::newRow("swap at an index") << QByteArray("Vc[Ix] <=> Xv") << QByteArray("Vc:|1 2|;Ix:9") << notConstant;
        // A subscript is for a list only: the library reads one on a number as a product.
        const QByteArray noList = "'Ix' is not a list: it takes no index";
        QTest::newRow("an index on a reply's number") << QByteArray("Xv := Ix[1]") << QByteArray("Vc:|1 2|;Ix:5") << noList;
        QTest::newRow("an index 0 on a reply's number") << QByteArray("Xv := Vc[0] + Ix[0]") << QByteArray("Vc:|1 2|;Ix:5") << noList;
        QTest::newRow("the length of a number") << QByteArray("Xv := Ix[]") << QByteArray("Vc:|1 2|;Ix:5") << noList;
        QTest::newRow("an assignment at an index of a number") << QByteArray("Ix[0] := 1") << QByteArray("Vc:|1 2|;Ix:5") << noList;
        QTest::newRow("an index on a column") << QByteArray("Ix := Xv[1]") << QByteArray("Vc:|1 2|;Ix:5")
                                              << QByteArray("'Xv' is not a list: it takes no index");
        QTest::newRow("an index on a local number") << QByteArray("var k := 2; Xv := k[1]") << QByteArray("Vc:|1 2|;Ix:5")
                                                    << QByteArray("'k' is not a list: it takes no index");
        QTest::newRow("local vector at an index") << QByteArray("var w[2]; w[Ix] := 1") << QByteArray("Vc:|1|;Ix:5")
                                                  << QByteArray("Index of 'w' is not a constant");
        // Constant indices outside the list are refused too: 1e10 is past its end, 0/0 is not a
        // number, and -1 is below 0.
        QTest::newRow("huge constant index") << QByteArray("Xv := Vc[1e10]") << QByteArray("Vc:|1 2|;Ix:0") << outOfRange;
        QTest::newRow("not a number as index") << QByteArray("Xv := Vc[0/0]") << QByteArray("Vc:|1 2|;Ix:0") << outOfRange;
        QTest::newRow("negative index") << QByteArray("Xv := Vc[-1]") << QByteArray("Vc:|1 2|;Ix:0") << outOfRange;
        // Every loop keyword is refused, so no script can run without end.
        QTest::newRow("endless while") << QByteArray("while (Xv >= 0) { Xv += 1; }") << QByteArray("Vc:|1|;Ix:0") << noLoop("while");
        QTest::newRow("nested for")
            << QByteArray("for (var Av := 0; Av < 1e9; Av += 1) { for (var b := 0; b < 1e9; b += 1) { Xv += 1; } }")
            << QByteArray("Vc:|1|;Ix:0") << noLoop("for");
        QTest::newRow("repeat") << QByteArray("repeat Xv += 1; until (Xv < 0);") << QByteArray("Vc:|1|;Ix:0") << noLoop("repeat");
        // One local list of 1999999999 values is over the 65536 total.
        QTest::newRow("huge local vector") << QByteArray("var w[1999999999]; Xv := w[0]") << QByteArray("Vc:|1|;Ix:0")
                                           << tooManyLocals;
        // Two lists of 40000 come to 80000, over 65536, although each alone fits.
        QTest::newRow("local vectors together too large")
            << QByteArray("var Av[40000]; var b[40000]; Xv := Av[0] + b[0]") << QByteArray("Vc:|1|;Ix:0") << tooManyLocals;
        // 20000 opening and 20000 closing brackets are 40000 bytes, so the length check, 32768
        // bytes, fires before the nesting one.
        QTest::newRow("deep nesting") << QByteArray(20000, '(') + QByteArray(20000, ')') << QByteArray("Vc:|1|;Ix:0")
                                      << tooLong;
        // 20000 bytes fit the length bound, so these 10000 levels meet the 32-bracket nesting
        // bound instead.
        QTest::newRow("deep nesting within 32 KiB") << QByteArray(10000, '(') + QByteArray(10000, ')')
                                                    << QByteArray("Vc:|1|;Ix:0") << tooDeep;
        QTest::newRow("unbalanced brackets") << QByteArray("Xv := Vc[[[1]") << QByteArray("Vc:|1 2|;Ix:0") << QByteArray("Mismatched brackets");
        QTest::newRow("string literal") << QByteArray("Xv := 'abc'") << QByteArray("Vc:|1|;Ix:0") << QByteArray("General token error");
        // What one evaluation costs: time and memory grow with these.
        QTest::newRow("5,000 vector statements")
            << "var w[60000];\n" + repeated("w := w * 2 + Vc[0];\n", 5000) << QByteArray("Vc:|1|;Ix:0") << tooLong;
        // Twenty whole-list statements over 60000 values touch 1200000 values, over 1048576, in a
        // script of only a few hundred bytes.
        QTest::newRow("vector statements touching millions of values")
            << "var w[60000];\n" + repeated("w := w + 1;\n", 20) << QByteArray("Vc:|1|;Ix:0") << tooManyValues;
        // Vc appears 4201 times with 250 values each: 1050250, just over 1048576.
        QTest::newRow("reply vector in thousands of operands")
            << "Xv := sum(" + repeated("Vc+", 4200) + "Vc)" << "Vc:" + list(250) + ";Ix:0" << tooManyValues;
        // "Xv := Xv + Ix;\n" is 15 bytes, so 5000 copies are 75000 bytes: too long.
        QTest::newRow("5,000 scalar statements") << repeated("Xv := Xv + Ix;\n", 5000) << QByteArray("Vc:|1|;Ix:0")
                                                 << tooLong;
        // "Xv:=Xv+Ix;" is 10 bytes, so 1500 copies are 15000 bytes, which fits the length; 1500
        // statements exceed 1000.
        QTest::newRow("1,500 short statements") << repeated("Xv:=Xv+Ix;", 1500) << QByteArray("Vc:|1|;Ix:0")
                                                << tooManyStatements;
        // Comments count toward the length: 4000 copies of a 10-byte line are 40000 bytes.
        QTest::newRow("long comments") << repeated("# comment\n", 4000) + "Xv := 1" << QByteArray("Vc:|1|;Ix:0") << tooLong;
        // 40 brackets around one name exceed the 32-level bound in a script of under 100 bytes.
        QTest::newRow("nesting 40 deep") << "Xv := " + QByteArray(40, '(') + "Ix" + QByteArray(40, ')')
                                         << QByteArray("Vc:|1|;Ix:0") << tooDeep;
        // What the library compiles but cannot run safely: a switch without a
        // default reads past its cases (a crash), a list defined null holds
        // whatever memory it was given, one filled from a shorter list reads
        // past that list's end.
        const QByteArray noDefault = "A 'switch' needs a 'default' case";
        // Each switch below lacks a default, whatever its number of cases or its place in an
        // expression, and each is refused.
        QTest::newRow("a switch without a default")
            << QByteArray("switch { case Ix > 0 : Xv := 1; case Ix < 0 : Xv := 2; }") << QByteArray("Vc:|1|;Ix:1") << noDefault;
        QTest::newRow("a switch of one case without a default")
            << QByteArray("switch { case Ix > 0 : Xv := 1; }") << QByteArray("Vc:|1|;Ix:1") << noDefault;
        QTest::newRow("a switch of eight cases without a default")
            << "switch { " + repeated("case Ix > 0 : Xv := 1; ", 8) + "}" << QByteArray("Vc:|1|;Ix:1") << noDefault;
        QTest::newRow("a switch without a default inside a condition")
            << QByteArray("Xv := Ix > 0 ? 1 : switch { case Ix < 0 : 2; }") << QByteArray("Vc:|1|;Ix:1") << noDefault;
        // A list defined as null is refused by name.
        QTest::newRow("a list defined null") << QByteArray("var w[2] := null; Xv := w[0]") << QByteArray("Vc:|1|;Ix:1")
                                             << QByteArray("The list 'w' is defined as 'null'");
        const QByteArray shorter = "The list 'w' of 3 values is filled from a shorter list";
        // Vc holds 2 values, fewer than w's 3.
        QTest::newRow("a list filled from a shorter reply list")
            << QByteArray("var w[3] := Vc; Xv := w[2]") << QByteArray("Vc:|1 2|;Ix:1") << shorter;
        // A product of two 2-value lists still has 2 values, short of 3.
        QTest::newRow("a list filled from a product of lists")
            << QByteArray("var w[3] := Vc * Vc; Xv := w[2]") << QByteArray("Vc:|1 2|;Ix:1") << shorter;
        // The shorter source may be a local list: u has 2 values, w needs 3.
        QTest::newRow("a list filled from a shorter local list")
            << QByteArray("var u[2] := {1, 2}; var w[3] := u; Xv := w[2]") << QByteArray("Vc:|1 2 3|;Ix:1") << shorter;
        // The library loses the memory of a multi-switch it finds a mistake in.
        QTest::newRow("a mistake inside a multi-switch")
            << QByteArray("[*] { case Ix > 0 : Xv := Vc[5]; case Ix < 0 : Xv := 1; }") << QByteArray("Vc:|1|;Ix:1")
            << QByteArray("out of range for vector 'Vc'");
        // The last case of a multi-switch needs its own ";" before the closing brace.
        QTest::newRow("a multi-switch without its semicolon")
            << QByteArray("[*] { case Ix > 0 : Xv := 1 }") << QByteArray("Vc:|1|;Ix:1") << QByteArray("Expected ';'");
        // return is refused outright, not merely ended early.
        QTest::newRow("return") << QByteArray("Xv := 1; return [Xv]; Xv := 2") << QByteArray("Vc:|1|;Ix:1")
                                << QByteArray("'return' is refused");
        // 6001 operands chained by minus signs pass the length and statement bounds but exceed the
        // expression depth limit of 1000.
        QTest::newRow("a chain of 6,000 terms") << "Xv := Ix" + repeated("-Ix", 6000) << QByteArray("Vc:|1|;Ix:0")
                                                << QByteArray("exceeds maximum allowed expression depth of 1000");
    }

    // Scripts that use the bounds well are left alone.
    void scriptsWithinTheBoundsRun()
    {
        // w starts as zeros and gains Vc[0] = 2 per statement, so w[999] = 400 * 2 = 800, and
        // sum(Vc) = 250 * 2 = 500.
        const QByteArray script = "var w[1000];\n" + repeated("w := w + Vc[0];\n", 400) + "Xv := w[999] + sum(Vc);";
        ToolEngine engine(config("Vc?;Ix?", {"Xv"}, script));
        ToolDataRow row("Vc:" + list(250, 2) + ";Ix:0", {});
        QCOMPARE(engine.evaluate(row), ToolEngine::Valid);
        QCOMPARE(row.values, std::vector<double>{800 + 500});
    }

    void hostileScriptsAreRefused()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, reason);
        // The clock starts before construction, so the bound covers constructing the engine and
        // all three evaluations together.
        QElapsedTimer clock;
        clock.start();
        ToolEngine engine(config("Vc?;Ix?", {"Xv"}, script));
        // Three evaluations check that the refusal holds on every call, not only on the first.
        for (int i = 0; i < 3; ++i) {
            ToolDataRow row(reply, {});
            QCOMPARE(engine.evaluate(row), ToolEngine::NotCompiled);
        }
        // Compiling takes milliseconds; the bound only catches a hang, on a loaded machine too.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The expected reason must appear within the error text, so a refusal for some other bound
        // fails the row.
        QVERIFY2(engine.errorText().find(reason.toStdString()) != std::string::npos, engine.errorText().c_str());
    }
};

// The moc output included below is needed because the Q_OBJECT class is declared in this source
// file.
VELMORA_TEST_GUILESS_MAIN(ToolEngineTest)
#include "tst_tool_engine.moc"
