/*
 * Builds the three file lexers by handing CTableLexer a keyword table and a string of single
 * characters. A keyword's place in its table, and a character's place in its string, line up with
 * the kinds in the header, so the two must change together.
 */
#include "SCENE/RAILWAYGRAPH/railway_lexers.h"

namespace {

// Keyword tables stay in the order of the kinds declared in the header.

const char *const kRailwayKeywords[] = {"TRACK", "TRAIN"};

const char *const kTrackCatalogKeywords[] = {
    "ANGLE", "ANGLE_1", "ANGLE_2", "ANGLE_LEFT", "ANGLE_RIGHT",
    "BRIDGE_STRAIGHT",
    "CROSSING", "CROSSING_LEFT", "CROSSING_RIGHT",
    "CURVED", "CURVED_POINT_LEFT", "CURVED_POINT_RIGHT",
    "DOUBLE_SLIP_LEFT", "DOUBLE_SLIP_RIGHT",
    "EXPANDABLE",
    "LENGTH",
    "RADIUS", "RADIUS_1", "RADIUS_2", "RADIUS_LEFT", "RADIUS_RIGHT",
    "SEMAPHORE_STRAIGHT",
    "SINGLE_POINT_LEFT", "SINGLE_POINT_RIGHT",
    "STRAIGHT",
    "THREE_WAY_POINT",
    "TRACK",
    "TUNNEL_STRAIGHT",
    "Y_POINT",
};

const char *const kTrainCatalogKeywords[] = {
    "AXLE_BACK", "AXLE_FRONT", "LENGTH", "LOCOMOTIVE", "MAX_SPEED", "TRAIN", "WAGON",
};

// N is taken from the array, so the keyword count always matches the table.
template <int N>
t_lexer_tables Tables(const char *const (&keywords)[N], const char *singleChars)
{
    return t_lexer_tables{keywords, N, singleChars};
}

}  // namespace

// " ,{}" lines up with kBlank, kComma, kOpenBrace and kCloseBrace; the catalogues use "=" where
// this one has the comma.
CRailwayLexer::CRailwayLexer() : CTableLexer(Tables(kRailwayKeywords, " ,{}"))
{
}

CTrackCatalogLexer::CTrackCatalogLexer() : CTableLexer(Tables(kTrackCatalogKeywords, " {}="))
{
}

CTrainCatalogLexer::CTrainCatalogLexer() : CTableLexer(Tables(kTrainCatalogKeywords, " {}="))
{
}
