#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A level's limits, kept in "scene_items.dat": how many service trains of each function
// the player may assign, how often points may be switched, the time limit and how far
// the water rises. Level play and the items panel read and change the program-wide
// record; the scene fills it on load and writes it back on save.
struct t_level_items {
    int32_t build;
    int32_t repair;
    int32_t activator;
    int32_t stop;
    int32_t bomb;
    int32_t points;  // switch changes allowed
    int32_t time;    // seconds
    int32_t water;   // rise above the base water level during the time limit
    // Whether POINTS, TIME and WATER were given at all: a limit of 0 is a limit.
    int32_t pointsSet;
    int32_t timeSet;
    int32_t waterSet;
};
static_assert(sizeof(t_level_items) == 11 * sizeof(int32_t), "t_level_items holds eleven words");

extern t_level_items g_LevelItems;

// Reads the items file at path into items, which keep what they held for keys the file
// leaves out. Keywords match in any case, in any order, the last of a repeated key
// winning; other tokens are skipped. 1 at the end of input; 0, with the reason in
// *error, when the file does not open, a keyword is followed by anything but an
// INTEGER, or the file cannot be read to its end.
int ReadLevelItems(const char *path, t_level_items *items, std::string *error);

// Writes one "KEYWORD\t%d" line per count above 0, and a line for POINTS, TIME and
// WATER whose value is 0 while their presence flag is set. False when a write fails.
bool WriteLevelItems(FILE *file, const t_level_items &items);
