/*
 * Declares the lexers for the railway file and the two catalogues. Each is a CTableLexer whose
 * token kinds start at kFirstKeyword with the keywords and go on with the single characters.
 */
#pragma once

#include "SCENE/RAILWAYGRAPH/table_lexer.h"

// The railway file "scene_rgraph.dat".
class CRailwayLexer : public CTableLexer {
public:
    enum : int32_t {
        // kTrack here and kTrack in CTrackCatalogLexer have different values, so kinds only
        // compare within one lexer.
        kTrack = kFirstKeyword,
        kTrain,
        kBlank,
        kComma,
        kOpenBrace,
        kCloseBrace,
    };

    CRailwayLexer();
};

// The track catalogue "track_catalog.txt".
class CTrackCatalogLexer : public CTableLexer {
public:
    enum : int32_t {
        kAngle = kFirstKeyword,
        kAngle1,
        kAngle2,
        kAngleLeft,
        kAngleRight,
        kBridgeStraight,
        kCrossing,
        kCrossingLeft,
        kCrossingRight,
        kCurved,
        kCurvedPointLeft,
        kCurvedPointRight,
        kDoubleSlipLeft,
        kDoubleSlipRight,
        kExpandable,
        // kLength has a different value here than in CTrainCatalogLexer.
        kLength,
        kRadius,
        kRadius1,
        kRadius2,
        kRadiusLeft,
        kRadiusRight,
        kSemaphoreStraight,
        kSinglePointLeft,
        kSinglePointRight,
        kStraight,
        kThreeWayPoint,
        kTrack,
        kTunnelStraight,
        kYPoint,
        // The single-character kinds follow the last keyword, in the order of the string " {}=".
        kBlank,
        kOpenBrace,
        kCloseBrace,
        kEquals,
    };

    CTrackCatalogLexer();
};

// The train catalogue "trains_catalog.txt".
class CTrainCatalogLexer : public CTableLexer {
public:
    enum : int32_t {
        kAxleBack = kFirstKeyword,
        kAxleFront,
        kLength,
        kLocomotive,
        kMaxSpeed,
        kTrain,
        kWagon,
        kBlank,
        kOpenBrace,
        kCloseBrace,
        kEquals,
    };

    CTrainCatalogLexer();
};
