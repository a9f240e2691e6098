/*
 * Runs the three table-driven lexers (railway file, track catalogue, train catalogue) over text
 * from memory readers and from real files, and compares the kinds and values of the tokens they
 * yield. Keywords match whole symbols in any case, and each lexer has its own keyword and
 * single-character set. Numbers must convert over the whole symbol and saturate at the int32
 * limits. A symbol or string past its length limit, or a string cut off by the end of input,
 * prints a message to stderr, yields an error token and leaves the lexer Failed until the next
 * Open. One pushed-back token survives Unget and Open, and the file cases check that CR LF input
 * and the reader's chunk boundaries leave the tokens unchanged.
 */
#include "COMMON/reader.h"
#include "SCENE/RAILWAYGRAPH/lexer_tokens.h"
#include "SCENE/RAILWAYGRAPH/memory_reader.h"
#include "SCENE/RAILWAYGRAPH/railway_lexers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Out-of-range integers saturate instead of wrapping, so 2147483648, 4294967296 and 0xFFFFFFFF all
// give kMaxInt, and -0x80000001 gives kMinInt.
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// A keyword must be the whole symbol, so TRACKS, TRAC and _track stay identifiers. The railway
// lexer has no "=" token, so that symbol comes out Bad between AXLE_BACK and 3.
TEST(RailwayLexer, TokensOfTheRailwayFile)
{
    CRailwayLexer lexer;
    ExpectTokens(lexer, {
        {"", {}},
        {" \n\t \n", {}},
        {"track Track TRACK tRaIn", {Keyword(CRailwayLexer::kTrack), Keyword(CRailwayLexer::kTrack),
                                     Keyword(CRailwayLexer::kTrack), Keyword(CRailwayLexer::kTrain)}},
        {"TRACKS TRAC _track .track", {Id("TRACKS"), Id("TRAC"), Id("_track"), Id(".track")}},
        {"1,2", {Int(1), Char(CRailwayLexer::kComma), Int(2)}},
        {"TRAIN{}", {Keyword(CRailwayLexer::kTrain), Char(CRailwayLexer::kOpenBrace),
                     Char(CRailwayLexer::kCloseBrace)}},
        {"x\ty\nz", {Id("x"), Id("y"), Id("z")}},
        // The file layer drops the CR of CR LF; one that arrives is a character.
        {"a\r\nb", {Id("a\r"), Id("b")}},
        {"AXLE_BACK = 3", {Id("AXLE_BACK"), Bad(), Int(3)}},
    });
}

// A symbol is tried as an integer with C prefixes (0x for hex, a leading 0 for octal) over its
// full length, then as a decimal real. "08" fails as octal and becomes the real 8.0, and "3x" or
// "1e+" convert only partly and are Bad. 1e-400 underflows to 0.0, while 1e999 overflows and is
// Bad.
TEST(RailwayLexer, NumbersConvertOverTheWholeSymbol)
{
    CRailwayLexer lexer;
    ExpectTokens(lexer, {
        {"12 0x1F 0X10 017 -3 +7 0 -0 -0x1f", {Int(12), Int(31), Int(16), Int(15), Int(-3), Int(7), Int(0),
                                              Int(0), Int(-31)}},
        {"1.5 1e3 .5 5. -2.5e-1 +1E+2 1e-400", {Real(1.5), Real(1000.0), Real(0.5), Real(5.0), Real(-0.25),
                                                Real(100.0), Real(0.0)}},
        // Not an octal integer from end to end, but a decimal real.
        {"08 09.5", {Real(8.0), Real(9.5)}},
        {"+ - #5 0x 0xg 3x 1e 1e+ 1..2 12abc", {Bad(), Bad(), Bad(), Bad(), Bad(), Bad(), Bad(), Bad(), Bad(),
                                                Bad()}},
        // Decimal notation only.
        {"nan inf INF infinity -inf 0x1p3 0x1.8", {Id("nan"), Id("inf"), Id("INF"), Id("infinity"), Bad(), Bad(),
                                                   Bad()}},
        {". .. .e3", {Id("."), Id(".."), Id(".e3")}},
        // Identifiers start with an ASCII letter, whatever the code page calls a letter.
        {"\xe9t\xe9 \xc0" "b a\xe9", {Bad(), Bad(), Id("a\xe9")}},
        {"2147483647 2147483648 4294967296 99999999999999999999 0xFFFFFFFF",
         {Int(kMaxInt), Int(kMaxInt), Int(kMaxInt), Int(kMaxInt), Int(kMaxInt)}},
        {"-2147483648 -2147483649 -99999999999999999999 -0x80000001", {Int(kMinInt), Int(kMinInt), Int(kMinInt),
                                                                      Int(kMinInt)}},
        // Too large for a double: no number, and no identifier either.
        {"1e999 -1e999 .1e999", {Bad(), Bad(), Bad()}},
    });
}

// A quote ends a symbol on either side, and a string keeps newlines, tabs and comment markers
// exactly. A comment is recognised only where a token starts, so "a//b" is one identifier and
// "1//x" one bad number. An unclosed block comment simply ends the input, but a lone "/" before
// the end is a Bad symbol.
TEST(RailwayLexer, StringsAndComments)
{
    CRailwayLexer lexer;
    ExpectTokens(lexer, {
        {"abc\"x\"", {Id("abc"), Str("x")}},
        {"\"x\"abc", {Str("x"), Id("abc")}},
        {"\"\"", {Str("")}},
        {"\"two\nlines\tand { , } /* // \"", {Str("two\nlines\tand { , } /* // ")}},
        {"\"caf\xe9 \xff\"", {Str("caf\xe9 \xff")}},
        {"1 // comment, TRACK\n2", {Int(1), Int(2)}},
        {"1 /* block\n TRACK comment */ 2", {Int(1), Int(2)}},
        {"/**/3 /***/4 /*/ still comment */5 /* a * / b **/6", {Int(3), Int(4), Int(5), Int(6)}},
        // A byte 255 inside a comment is a character like any other, not the end of the
        // input that would silently cut the file short.
        {"5 /* \xff */ 6", {Int(5), Int(6)}},
        {"5 /* \xff", {Int(5)}},
        {"5 // ends at end of file", {Int(5)}},
        {"5 /* never closed", {Int(5)}},
        {"5 /", {Int(5), Bad()}},
        {"5 /*", {Int(5)}},
        // A comment starts a token only.
        {"a//b a/*b*/", {Id("a//b"), Id("a/*b*/")}},
        {"1//x\n2", {Bad(), Int(2)}},
        {"/x / 5", {Bad(), Bad(), Int(5)}},
    });
}

// The symbol is read past the NUL, but the token text is a C string. "a\0b" therefore shows as
// "a", and "1\0" "2" is Bad because the conversion stops at the NUL before the symbol's end.
TEST(RailwayLexer, NulIsAnOrdinaryCharacter)
{
    CRailwayLexer lexer;
    ExpectTokens(lexer, {
        {"a\0b"s, {Id("a")}},
        {"1\0"s "2", {Bad()}},
        {"\0"s, {Bad()}},
        // No keyword, but the receiver's copy ends at the NUL.
        {"track\0"s, {Id("track")}},
        {"\"a\0b\" 7"s, {Str("a"), Int(7)}},
    });
}

// RADIUS_3, ANGLE_ and Y_POINTS are near misses of keywords and stay identifiers. TRAIN belongs to
// another lexer's set.
TEST(TrackCatalogLexer, TokensOfTheTrackCatalogue)
{
    CTrackCatalogLexer lexer;
    ExpectTokens(lexer, {
        {"LENGTH=90", {Keyword(CTrackCatalogLexer::kLength), Char(CTrackCatalogLexer::kEquals), Int(90)}},
        {"track{ straight length = 45.5 }", {Keyword(CTrackCatalogLexer::kTrack),
                                             Char(CTrackCatalogLexer::kOpenBrace),
                                             Keyword(CTrackCatalogLexer::kStraight),
                                             Keyword(CTrackCatalogLexer::kLength),
                                             Char(CTrackCatalogLexer::kEquals), Real(45.5),
                                             Char(CTrackCatalogLexer::kCloseBrace)}},
        {"angle Angle_1 ANGLE_2 angle_left", {Keyword(CTrackCatalogLexer::kAngle), Keyword(CTrackCatalogLexer::kAngle1),
                                             Keyword(CTrackCatalogLexer::kAngle2),
                                             Keyword(CTrackCatalogLexer::kAngleLeft)}},
        {"RADIUS_3 ANGLE_ Y_POINTS TRAIN", {Id("RADIUS_3"), Id("ANGLE_"), Id("Y_POINTS"), Id("TRAIN")}},
        // The comma is no token here.
        {"1,2", {Bad()}},
        {"NAME=\"Gerade 1\"", {Id("NAME"), Char(CTrackCatalogLexer::kEquals), Str("Gerade 1")}},
    });
}

// TRACK and STRAIGHT are keywords of the other lexers only, so here they lex as identifiers.
TEST(TrainCatalogLexer, TokensOfTheTrainCatalogue)
{
    CTrainCatalogLexer lexer;
    ExpectTokens(lexer, {
        {"TRAIN { LOCOMOTIVE \"Loco\" LENGTH=14.5 MAX_SPEED = 0.3 }",
         {Keyword(CTrainCatalogLexer::kTrain), Char(CTrainCatalogLexer::kOpenBrace),
          Keyword(CTrainCatalogLexer::kLocomotive), Str("Loco"), Keyword(CTrainCatalogLexer::kLength),
          Char(CTrainCatalogLexer::kEquals), Real(14.5), Keyword(CTrainCatalogLexer::kMaxSpeed),
          Char(CTrainCatalogLexer::kEquals), Real(0.3), Char(CTrainCatalogLexer::kCloseBrace)}},
        {"wagon axle_front=2 Axle_Back=12", {Keyword(CTrainCatalogLexer::kWagon),
                                             Keyword(CTrainCatalogLexer::kAxleFront),
                                             Char(CTrainCatalogLexer::kEquals), Int(2),
                                             Keyword(CTrainCatalogLexer::kAxleBack),
                                             Char(CTrainCatalogLexer::kEquals), Int(12)}},
        {"TRACK STRAIGHT", {Id("TRACK"), Id("STRAIGHT")}},
    });
}

// Kind names, kind numbers and the keyword search agree for every instance: each
// keyword, in either case, lexes to the kind whose name it is.
void ExpectConsistentTables(CTableLexer &lexer, int lastKeyword, const char *singles)
{
    // Kinds below kFirstKeyword have these fixed names in this order. After them come the keywords
    // up to lastKeyword, then the single characters up to LastKind.
    const char *fixedNames[] = {"EOF", "INTEGER", "REAL", "STRING", "IDENTIFIER", "REALD"};
    for (int kind = 0; kind < kFirstKeyword; ++kind)
        EXPECT_STREQ(lexer.KindName(kind), fixedNames[kind]);

    for (int kind = kFirstKeyword; kind <= lastKeyword; ++kind) {
        std::string name = lexer.KindName(kind);
        SCOPED_TRACE(name);
        std::string lower;
        for (char c : name)
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        // FindKeyword compares exactly the given length: one character short, or one longer with
        // "_", is kNotFound. The upper- and lower-case spellings must both lex to the keyword.
        EXPECT_EQ(lexer.FindKeyword(name.c_str(), int(name.size())), kind);
        EXPECT_EQ(LexText(lexer, name + " " + lower), (std::vector{Keyword(kind), Keyword(kind)}));
        EXPECT_EQ(lexer.FindKeyword(name.c_str(), int(name.size()) - 1), CTableLexer::kNotFound);
        EXPECT_EQ(lexer.FindKeyword((name + "_").c_str(), int(name.size()) + 1), CTableLexer::kNotFound);
    }

    std::string singleNames;
    // Each kind after the keywords is named by its single character, and the concatenated names in
    // kind order must equal singles, which starts with a space entry.
    for (int kind = lastKeyword + 1; kind <= lexer.LastKind(); ++kind) {
        std::string name = lexer.KindName(kind);
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(lexer.FindSingleChar(static_cast<unsigned char>(name[0])), kind);
        singleNames += name;
    }
    EXPECT_EQ(singleNames, singles);

    int singleCount = 0;
    // Scanning every byte value proves that no byte outside the named single characters maps to a
    // kind, and that -1 maps to none.
    for (int c = 0; c < 256; ++c)
        singleCount += lexer.FindSingleChar(c) != CTableLexer::kNotFound;
    EXPECT_EQ(singleCount, int(singleNames.size()));
    EXPECT_EQ(lexer.FindSingleChar(-1), CTableLexer::kNotFound);
}

TEST(TableLexer, KindNamesAndTablesAgree)
{
    CRailwayLexer railway;
    EXPECT_EQ(railway.LastKind(), CRailwayLexer::kCloseBrace);
    EXPECT_STREQ(railway.KindName(CRailwayLexer::kTrack), "TRACK");
    ExpectConsistentTables(railway, CRailwayLexer::kTrain, " ,{}");

    CTrackCatalogLexer track;
    EXPECT_EQ(track.LastKind(), CTrackCatalogLexer::kEquals);
    EXPECT_STREQ(track.KindName(CTrackCatalogLexer::kAngle1), "ANGLE_1");
    EXPECT_STREQ(track.KindName(CTrackCatalogLexer::kRadiusLeft), "RADIUS_LEFT");
    EXPECT_STREQ(track.KindName(CTrackCatalogLexer::kYPoint), "Y_POINT");
    ExpectConsistentTables(track, CTrackCatalogLexer::kYPoint, " {}=");

    CTrainCatalogLexer train;
    EXPECT_EQ(train.LastKind(), CTrainCatalogLexer::kEquals);
    EXPECT_STREQ(train.KindName(CTrainCatalogLexer::kMaxSpeed), "MAX_SPEED");
    ExpectConsistentTables(train, CTrainCatalogLexer::kWagon, " {}=");
}

TEST(TableLexerDeathTest, KindNameOutsideTheTableIsACodingFault)
{
    CRailwayLexer lexer;
    // Both kTokenError and one past LastKind lie outside the name table, and asking their names
    // ends the process through an assertion with exit code 255.
    EXPECT_EXIT(lexer.KindName(kTokenError), testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(lexer.KindName(CRailwayLexer::kCloseBrace + 1), testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(TableLexer, UngetReturnsTheSameTokenWithoutReading)
{
    CRailwayLexer lexer;
    CMemoryReader reader("name 7 8");
    // Open returns 1 on success, and GetReader then gives back the same reader.
    EXPECT_EQ(lexer.Open(&reader), 1);
    EXPECT_EQ(lexer.GetReader(), &reader);

    t_token name = lexer.NextToken();
    ASSERT_EQ(name.kind, kTokenIdentifier);
    // Reading a pushed-back token must not consume input, so the reader's position stays where the
    // first read left it.
    size_t position = reader.Position();
    lexer.Unget(name);
    t_token again = lexer.NextToken();
    EXPECT_EQ(reader.Position(), position);
    EXPECT_EQ(again.kind, kTokenIdentifier);
    // Unget hands back the same text pointer, so only one of name and again is freed.
    EXPECT_EQ(again.value.text, name.value.text);  // the same text, still owned once
    std::free(again.value.text);

    // A second Unget replaces the first.
    t_token seven = lexer.NextToken();
    // The pushback holds one token: the second Unget overwrites the 7 with the 70, so the 7 is
    // never returned and 8 follows.
    lexer.Unget(seven);
    t_token replaced = seven;
    replaced.value.integer = 70;
    lexer.Unget(replaced);
    EXPECT_EQ(Take(lexer.NextToken()), Int(70));
    EXPECT_EQ(LexAll(lexer), std::vector{Int(8)});

    // A pushed-back token survives Open and comes before the new input.
    CMemoryReader other("9");
    // The 7 pushed back here is returned before anything from the newly opened reader.
    lexer.Unget(seven);
    lexer.Open(&other);
    EXPECT_EQ(LexAll(lexer), (std::vector{Int(7), Int(9)}));
}

// An input read to its error: the error kind, the message, a lexer that reports the
// failure, and nothing after it.
struct t_failure_case {
    // The case's input and the tokens it must yield cleanly before the failing one.
    std::string input;
    std::vector<t_expected_token> before;
    // The exact stderr text printed when the failing token is read.
    std::string message;
};

// A symbol holds at most 254 characters, a string at most 255.
constexpr size_t kLongestSymbol = 254;
// The limits are checked from both sides: one character more fails here, and exactly this many
// passes in LongestSymbolAndStringPass.
constexpr size_t kLongestString = 255;

TEST(TableLexer, InputThatCannotBeReadFailsTheLexer)
{
    // Each input sits one character over the limit, either mid-text or as the whole input.
    const std::string longSymbol(kLongestSymbol + 1, 's');
    const std::string longString(kLongestString + 1, 'q');
    const std::vector<t_failure_case> cases = {
        {"1 " + longSymbol + " 2", {Int(1)}, "lex_error: symbol too long\n"},
        {longSymbol, {}, "lex_error: symbol too long\n"},
        {"1 \"" + longString + "\" 2", {Int(1)}, "parse_error: string started on line 1 too long\n"},
        {"1\n2\n  \"a\n" + longString + "\"", {Int(1), Int(2)}, "parse_error: string started on line 3 too long\n"},
        {"1 \"never closed", {Int(1)}, "parse_error: STRING: unexpected end of file.\n"},
        {"\"", {}, "parse_error: STRING: unexpected end of file.\n"},
    };
    for (const t_failure_case &failure : cases) {
        SCOPED_TRACE(failure.input.substr(0, 40));
        CRailwayLexer lexer;
        CMemoryReader reader(failure.input);
        lexer.Open(&reader);
        for (const t_expected_token &expected : failure.before)
            EXPECT_EQ(Take(lexer.NextToken()), expected);
        EXPECT_FALSE(lexer.Failed());

        // The message must appear exactly once, when the failing token is read, and not while the
        // earlier tokens are lexed.
        testing::internal::CaptureStderr();
        t_token error = lexer.NextToken();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.message);
        EXPECT_EQ(error.kind, kTokenError);
        EXPECT_TRUE(lexer.Failed());
        // After a failure, every further read gives EOF and the lexer stays Failed.
        EXPECT_EQ(lexer.NextToken().kind, kTokenEof);
        EXPECT_TRUE(lexer.Failed());

        // A new input starts clean.
        CMemoryReader next("3");
        // Open clears the failed state, so the same lexer lexes new input normally.
        lexer.Open(&next);
        EXPECT_FALSE(lexer.Failed());
        EXPECT_EQ(LexAll(lexer), std::vector{Int(3)});
    }
}

TEST(TableLexer, LongestSymbolAndStringPass)
{
    const std::string symbol(kLongestSymbol, 's');
    const std::string text(kLongestString, 'q');
    // These are 253 zeros then 7, making 254 characters, the longest symbol. The leading zero
    // makes it octal 7, and "-" plus the last 253 characters is again 254 characters long, giving
    // -7.
    const std::string digits = std::string(kLongestSymbol - 1, '0') + "7";
    CRailwayLexer lexer;
    testing::internal::CaptureStderr();
    ExpectTokens(lexer, {
        {symbol + "," + symbol, {Id(symbol), Char(CRailwayLexer::kComma), Id(symbol)}},
        {"\"" + text + "\"\"" + text + "\"", {Str(text), Str(text)}},
        {digits + " " + "-" + digits.substr(1), {Int(7), Int(-7)}},
    });
    // Input exactly at the limits prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TableLexer, AnUnclassifiedSymbolIsNoFailure)
{
    CRailwayLexer lexer;
    // An unclassified symbol gives a Bad token but no failure, so lexing goes on to 6 and Failed
    // stays false.
    CMemoryReader reader("#5 1e999 6");
    lexer.Open(&reader);
    EXPECT_EQ(LexAll(lexer), (std::vector{Bad(), Bad(), Int(6)}));
    EXPECT_FALSE(lexer.Failed());
}

// Real files through the file reader, in text mode as the format readers open them.
class LexerFiles : public testing::Test {
protected:
    std::string Write(const std::string &name, const std::string &bytes) { return m_folder.Write(name, bytes); }

    std::vector<t_expected_token> LexFile(CTableLexer &lexer, const std::string &path)
    {
        CFileReader reader;
        // Mode 0 is the text mode the format readers use, and Open returns 1 when the file opens.
        EXPECT_EQ(reader.Open(path.c_str(), 0), 1);
        lexer.Open(&reader);
        std::vector<t_expected_token> tokens = LexAll(lexer);
        // The lexer is closed before the reader it was reading from.
        lexer.Close();
        reader.Close();
        return tokens;
    }

    TempFolder m_folder;
};

TEST_F(LexerFiles, CrLfFilesReadLikeLfFiles)
{
    const std::string text = "2 // num trains\n"
                             "TRACK 3,4 { 1.5 }\n"
                             "/* block\n comment */ \"two\nlines\"\n"
                             "TRAIN 7 // last line";
    // Every LF becomes CR LF, including the one inside the string. Text-mode reading drops the
    // CRs, so the string still lexes as "two\nlines" in both files.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? "\r\n"s : std::string(1, c);

    const std::vector<t_expected_token> expected = {
        Int(2), Keyword(CRailwayLexer::kTrack), Int(3), Char(CRailwayLexer::kComma), Int(4),
        Char(CRailwayLexer::kOpenBrace), Real(1.5), Char(CRailwayLexer::kCloseBrace), Str("two\nlines"),
        Keyword(CRailwayLexer::kTrain), Int(7),
    };
    CRailwayLexer lexer;
    EXPECT_EQ(LexFile(lexer, Write("lf.dat", text)), expected);
    EXPECT_EQ(LexFile(lexer, Write("crlf.dat", crlf)), expected);
    EXPECT_FALSE(lexer.Failed());
}

TEST_F(LexerFiles, Byte255InACommentDoesNotEndTheFile)
{
    CRailwayLexer lexer;
    // 255 bytes inside a comment and a string are ordinary characters, not the end of the file.
    EXPECT_EQ(LexFile(lexer, Write("ff.dat", "1 /* \xff\xff */ 2 \"\xff\"")), (std::vector{Int(1), Int(2), Str("\xff")}));
    EXPECT_FALSE(lexer.Failed());
}

TEST_F(LexerFiles, AStringCutOffByTheEndOfTheFileFails)
{
    CTrainCatalogLexer lexer;
    testing::internal::CaptureStderr();
    // The cut-off string yields a final bad token after WAGON, and the lexer is left Failed.
    EXPECT_EQ(LexFile(lexer, Write("cut.txt", "TRAIN { WAGON \"half")),
              (std::vector{Keyword(CTrainCatalogLexer::kTrain), Char(CTrainCatalogLexer::kOpenBrace),
                           Keyword(CTrainCatalogLexer::kWagon), Bad()}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "parse_error: STRING: unexpected end of file.\n");
    EXPECT_TRUE(lexer.Failed());
}

// Tokens that straddle the reader's chunk boundary, each character of them in turn
// being the first of a new chunk.
TEST_F(LexerFiles, TokensAcrossTheChunkBoundary)
{
    const std::string tail = "ab,\"s\"/**/7 //c\n8 / 9";
    const std::vector<t_expected_token> expected = {
        Id("ab"), Char(CRailwayLexer::kComma), Str("s"), Int(7), Int(8), Bad(), Int(9),
    };
    CRailwayLexer lexer;
    // The filler is kBufferSize - shift characters long, so the tail character at index shift is
    // the first of the second chunk. With shift 0 the whole tail starts a new chunk, and with
    // shift 3 "ab," ends the first chunk and the quote starts the next.
    for (size_t shift = 0; shift <= tail.size(); ++shift) {
        SCOPED_TRACE(shift);
        // The comment fills the first chunk up to the shift-th character of the tail.
        std::string filler = "/*" + std::string(CFileReader::kBufferSize - 4 - shift, 'x') + "*/";
        // One lexer is reused for every file, relying on Open and Close to reset it between runs.
        EXPECT_EQ(LexFile(lexer, Write("chunk.dat", filler + tail)), expected);
    }
}

}  // namespace
