/*
 * Checks KeyCharacter, which turns a numeric key code into the unshifted character on the default
 * US keymap or into kNoCharacter. It also checks UpperCaseCp1252, which capitalises one
 * code-page-1252 character and leaves any other character unchanged. KeyCharacter needs the video
 * subsystem started first.
 */
#include "platform/input/key_characters.h"

#include "sdl_video.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(KeyCharacters, CodesGiveTheirUnshiftedCharacterOnTheDefaultUsKeymap)
{
    StartVideo();
    struct {
        int code;
        uint16_t character;
    } const cases[] = {
        {30, 'a'},  {44, 'z'},  {2, '1'},   {11, '0'},  {12, '-'},  {41, '`'},  {53, '/'},
        {57, ' '},  {28, 13},   {14, 8},    {15, 9},    {1, 27},
        {55, '*'},  {74, '-'},  {78, '+'},  // the keypad's operators
        // Keys without a single character.
        {59, kNoCharacter},  {88, kNoCharacter},  {29, kNoCharacter},  {42, kNoCharacter},
        {56, kNoCharacter},  {58, kNoCharacter},  {71, kNoCharacter},  {72, kNoCharacter},
        {83, kNoCharacter},  {157, kNoCharacter}, {199, kNoCharacter}, {207, kNoCharacter},
        {0, kNoCharacter},   {255, kNoCharacter},
    };
    // Some keys come back as control values such as 13, 8, 9 and 27 rather than printable
    // characters. Codes 0 and 255 give kNoCharacter.
    for (const auto &row : cases)
        EXPECT_EQ(KeyCharacter(row.code), row.character) << "code " << row.code;
}

TEST(KeyCharacters, UpperCaseFollowsTheCp1252Letters)
{
    struct {
        uint16_t in;
        uint16_t out;
    } const cases[] = {
        {'a', 'A'},  {'z', 'Z'},  {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xFF, 0x9F},
        // Not letters, or without a capital: unchanged.
        {0xF7, 0xF7}, {0xDF, 0xDF}, {'A', 'A'}, {'1', '1'}, {'[', '['}, {'`', '`'}, {'{', '{'},
        {13, 13},     {kNoCharacter, kNoCharacter},
    };
    // 0xFF's capital lies outside the 0xC0–0xDE run, at 0x9F. 0xF7 and 0xDF sit inside that range
    // but stay unchanged.
    for (const auto &row : cases)
        EXPECT_EQ(UpperCaseCp1252(row.in), row.out) << "character " << row.in;
}

}  // namespace
