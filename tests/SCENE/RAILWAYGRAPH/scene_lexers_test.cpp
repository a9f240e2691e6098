// The scene and items lexers, with the kinds pinned as the file formats number them.

#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include "COMMON/reader.h"
#include "SCENE/RAILWAYGRAPH/lexer_tokens.h"
#include "SCENE/RAILWAYGRAPH/memory_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The static_asserts fix each kind's number at compile time, so renumbering an enumerator breaks
// the build. The loop then checks that kinds 0 to LastKind are named in order: first the six kinds
// both lexers share, then each lexer's own words. For the scene lexer `all` holds 6 + 4 = 10
// names, so LastKind must be 9 and KindName(8) must be "{".
TEST(SceneLexer, KindsAndNamesAreTheFormatsOwn)
{
    static_assert(CSceneLexer::kNoKeyword == 6 && CSceneLexer::kBlank == 7 && CSceneLexer::kOpenBrace == 8 &&
                  CSceneLexer::kCloseBrace == 9);
    static_assert(CItemsLexer::kActivator == 6 && CItemsLexer::kBomb == 7 && CItemsLexer::kBuild == 8 &&
                  CItemsLexer::kPoints == 9 && CItemsLexer::kRepair == 10 && CItemsLexer::kStop == 11 &&
                  CItemsLexer::kTime == 12 && CItemsLexer::kWater == 13 && CItemsLexer::kBlank == 14 &&
                  CItemsLexer::kComma == 15);

    const std::vector<std::string> fixed = {"EOF", "INTEGER", "REAL", "STRING", "IDENTIFIER", "REALD"};
    CSceneLexer scene;
    CItemsLexer items;
    const std::vector<std::string> sceneNames = {"nokeyword", " ", "{", "}"};
    const std::vector<std::string> itemNames = {"ACTIVATOR", "BOMB", "BUILD", "POINTS", "REPAIR",
                                                "STOP",      "TIME", "WATER", " ",      ","};
    // Both lexers go through one loop by way of their common CTableLexer base. Each pair's name
    // vector is copied into `names`.
    for (auto [lexer, names] : {std::pair<CTableLexer *, std::vector<std::string>>{&scene, sceneNames},
                                {&items, itemNames}}) {
        std::vector<std::string> all = fixed;
        all.insert(all.end(), names.begin(), names.end());
        // ASSERT ends the test on a mismatch, so the loop below never indexes past the end of
        // `all`.
        ASSERT_EQ(lexer->LastKind(), int(all.size()) - 1);
        for (int kind = 0; kind <= lexer->LastKind(); ++kind)
            EXPECT_EQ(lexer->KindName(kind), all[size_t(kind)]) << kind;
    }
}

// Each entry pairs an input with the tokens it must give. Comments and blanks give nothing. A
// keyword matches in any case, but only as a whole word. Integers take C prefixes, so 010 is 8 and
// 0x10 is 16, and out-of-range integers clamp to the int32 limits. Char(8) and Char(9) are the
// brace kinds pinned above.
TEST(SceneLexer, TokensOfSceneFiles)
{
    CSceneLexer lexer;
    ExpectTokens(lexer, {
        {"", {}},
        {" \t\n// only comments\n/* and a\n block */ \t\n", {}},
        {"a{b", {Id("a"), Char(8), Id("b")}},
        {"{ 1.5 name }", {Char(8), Real(1.5), Id("name"), Char(9)}},
        {"nokeyword NoKeyword NOKEYWORD nokeywords", {Keyword(6), Keyword(6), Keyword(6), Id("nokeywords")}},
        {"010 0x10 -7 5. .5 1e3", {Int(8), Int(16), Int(-7), Real(5.0), Real(0.5), Real(1000.0)}},
        {"3x #", {Bad(), Bad()}},
        // A comment starts only where a token starts, so this is one word; the scene's
        // writer puts a blank before every comment.
        {"12//x\n", {Bad()}},
        {"12 //x\n13", {Int(12), Int(13)}},
        {"1 /* a / b */ 2 /*/ still */ 3", {Int(1), Int(2), Int(3)}},
        {"1 /* \xff */ 2", {Int(1), Int(2)}},
        {"nan inf", {Id("nan"), Id("inf")}},
        {"4294967296 -4294967296", {Int(2147483647), Int(-2147483647 - 1)}},
        {"\"model.x\"{\"two\nlines\"}", {Str("model.x"), Char(8), Str("two\nlines"), Char(9)}},
        // No comma token here: it is part of the word.
        {"1,2", {Bad()}},
    });
}

// In the items lexer the comma is a token of its own (kind 15), so "build,3" splits into three
// tokens. A longer or shorter word than a keyword stays an identifier. The scene lexer's keyword
// "nokeyword" is plain text here.
TEST(ItemsLexer, TokensOfTheItemsFile)
{
    CItemsLexer lexer;
    ExpectTokens(lexer, {
        {"BUILD 3", {Keyword(8), Int(3)}},
        {"BUILD\t3", {Keyword(8), Int(3)}},
        {"build,3", {Keyword(8), Char(15), Int(3)}},
        {"time", {Keyword(12)}},
        {"activator 1 Bomb 2 POINTS 3 repair 4 stop 5 Water 6",
         {Keyword(6), Int(1), Keyword(7), Int(2), Keyword(9), Int(3), Keyword(10), Int(4), Keyword(11), Int(5),
          Keyword(13), Int(6)}},
        {"TIMES BUIL nokeyword", {Id("TIMES"), Id("BUIL"), Id("nokeyword")}},
        // No braces here.
        {"{", {Bad()}},
    });
}

// Each lexer, its name for the traces and a word that it reads as a keyword.
struct t_instance {
    const char *name;
    CTableLexer *lexer;
    // Read first, so that the failure comes on the second token, after the lexer has already
    // produced a good one.
    const char *keyword;
    // The kind the keyword must lex to: 6 and 12, as pinned in the static_asserts above.
    int32_t kind;
};

// An input that cannot be read to its end: the Part's message on standard error, the
// error kind once, then the end of input for good, and a failed lexer. The test goes
// on running, which is the point.
TEST(SceneLexer, InputThatCannotBeReadFailsTheLoadNotTheProgram)
{
    // The text placed after the keyword, and the exact message the lexer must print to standard
    // error when it fails on that text.
    struct t_failure_case {
        std::string input;
        std::string message;
    };
    const std::vector<t_failure_case> cases = {
        {"\"" + std::string(256, 'q') + "\"", "parse_error: string started on line 1 too long\n"},
        {"\n\n\"" + std::string(256, 'q') + "\" 4", "parse_error: string started on line 3 too long\n"},
        {std::string(255, 'w') + " 4", "lex_error: symbol too long\n"},
        {"\"cut off", "parse_error: STRING: unexpected end of file.\n"},
    };
    CSceneLexer scene;
    CItemsLexer items;
    for (t_instance instance : {t_instance{"scene", &scene, "nokeyword", 6}, t_instance{"items", &items, "TIME", 12}}) {
        for (const t_failure_case &failure : cases) {
            SCOPED_TRACE(std::string(instance.name) + " " + failure.message);
            // The keyword and a blank come first, so the failure happens partway through the input
            // rather than on its first token.
            CMemoryReader reader(std::string(instance.keyword) + " " + failure.input);
            instance.lexer->Open(&reader);
            EXPECT_EQ(Take(instance.lexer->NextToken()), Keyword(instance.kind));

            // Capture starts just before the failing call, so only that call's output is compared
            // with the expected message.
            testing::internal::CaptureStderr();
            t_token error = instance.lexer->NextToken();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.message);
            // The error kind -1 comes once; after it every call gives kind 0, the end of input,
            // and Failed stays true.
            EXPECT_EQ(error.kind, -1);
            EXPECT_TRUE(instance.lexer->Failed());
            EXPECT_EQ(instance.lexer->NextToken().kind, 0);
            EXPECT_EQ(instance.lexer->NextToken().kind, 0);
            EXPECT_TRUE(instance.lexer->Failed());
        }
    }
}

TEST(SceneLexer, LongestWordAndStringPass)
{
    // These are the longest word and string that lex cleanly, one shorter than the failing lengths
    // above; the empty capture shows that nothing was reported.
    const std::string word(254, 'w');
    const std::string text(255, 'q');
    CSceneLexer lexer;
    testing::internal::CaptureStderr();
    ExpectTokens(lexer, {{word + "{\"" + text + "\"", {Id(word), Char(8), Str(text)}}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Files as the scene readers open them: in text mode, through the path layer.
class SceneLexerFiles : public testing::Test {
protected:
    // Writes the bytes to a temporary file, lexes the whole file through a CFileReader and closes
    // the reader before returning. The lexer is given the reader afresh on each call, so one lexer
    // can be reused across calls.
    std::vector<t_expected_token> LexFile(CTableLexer &lexer, const std::string &bytes)
    {
        std::string path = m_folder.Write("file.txt", bytes);
        CFileReader reader;
        EXPECT_EQ(reader.Open(path.c_str(), 0), 1);
        lexer.Open(&reader);
        std::vector<t_expected_token> tokens = LexAll(lexer);
        reader.Close();
        return tokens;
    }

    TempFolder m_folder;
};

// A CRLF file must give the same tokens as the LF one. This includes the line ending inside the
// quoted string, which must come out as a lone "\n", and the end of the line comment.
TEST_F(SceneLexerFiles, CrLfReadsAsLf)
{
    CSceneLexer scene;
    const std::vector<t_expected_token> sceneTokens = {Int(2), Id("tree.x"), Char(8), Real(1.5), Str("a\nb"),
                                                       Char(9)};
    EXPECT_EQ(LexFile(scene, "2 // models\ntree.x{1.5\n\"a\nb\"}\n"), sceneTokens);
    EXPECT_EQ(LexFile(scene, "2 // models\r\ntree.x{1.5\r\n\"a\r\nb\"}\r\n"), sceneTokens);

    CItemsLexer items;
    const std::vector<t_expected_token> itemTokens = {Keyword(8), Int(3), Keyword(12), Char(15), Int(40)};
    EXPECT_EQ(LexFile(items, "BUILD 3\r\nTIME,40\r\n"), itemTokens);
    EXPECT_FALSE(items.Failed());
}

// Read from a file, each 0xff byte inside the comment is taken as an ordinary character. The
// tokens after the comment, and Failed staying false, show that lexing went past it.
TEST_F(SceneLexerFiles, Byte255InABlockCommentIsACharacter)
{
    CItemsLexer lexer;
    EXPECT_EQ(LexFile(lexer, "STOP 1 /* \xff\n\xff */ WATER 2"), (std::vector{Keyword(11), Int(1), Keyword(13), Int(2)}));
    EXPECT_FALSE(lexer.Failed());
}

}  // namespace
