#pragma once

#include <cstdint>

// The trains and pieces the tutorial levels' scripts point at, and how long their
// watching steps last: the campaign's tutorial scenes are built to these ids.

namespace tutorial_level1 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kGate = 19;
constexpr int32_t kArrivalSeconds = 10;
}  // namespace tutorial_level1

namespace tutorial_level2 {
constexpr int32_t kFirstWagonTrain = 1;
constexpr int32_t kSecondWagonTrain = 2;
constexpr int32_t kGate = 26;
constexpr int32_t kPoint = 1;
constexpr int32_t kFirstArrivalSeconds = 16;
constexpr int32_t kGateWatchSeconds = 4;
constexpr int32_t kSecondArrivalSeconds = 17;
}  // namespace tutorial_level2

namespace tutorial_level3 {
constexpr int32_t kBridgeLifetime1 = 6;
constexpr int32_t kBridgeLifetime2 = 17;
constexpr int32_t kFirstWagonTrain = 1;
constexpr int32_t kSecondWagonTrain = 2;
constexpr int32_t kThirdWagonTrain = 3;
constexpr int32_t kFirstPoint = 1;
constexpr int32_t kSecondPoint = 23;
constexpr int32_t kThirdPoint = 20;
constexpr int32_t kFirstArrivalSeconds = 19;
constexpr int32_t kBridgeFadeSeconds = 5;
constexpr int32_t kSecondArrivalSeconds = 25;
constexpr int32_t kThirdArrivalSeconds = 21;
}  // namespace tutorial_level3

namespace tutorial_level4 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kGate = 51;
constexpr int32_t kFirstServiceTrain = 2;   // the first builder
constexpr int32_t kSecondServiceTrain = 3;  // bounced back, then wrecked on the obstacles
constexpr int32_t kThirdServiceTrain = 4;   // repulsed by the wagon train, then wrecked
constexpr int32_t kBridgeBuilder = 5;
constexpr int32_t kTrackBuilder = 6;
constexpr int32_t kTunnelBuilder = 7;
constexpr int32_t kBuiltTrack = 32;
constexpr int32_t kBouncePoint = 29;
constexpr int32_t kObstacles = 58;
constexpr int32_t kCrashPiece = 26;
// The depot's three-way point, switched in turn to each builder's siding and to the
// wagon train's: twice in a row first, then once before each of the others.
constexpr int32_t kCyclePoint = 1;
constexpr int32_t kTrackPoint = 1;
constexpr int32_t kTunnelPoint = 1;
constexpr int32_t kFinalPoint = 1;
constexpr int32_t kBuiltBridge = 36;
constexpr int32_t kSecondBuiltTrack = 39;
constexpr int32_t kBuiltTunnel = 46;
constexpr int32_t kTrackBuildSeconds = 5;
constexpr int32_t kBounceSeconds = 8;
constexpr int32_t kObstacleSeconds = 4;
constexpr int32_t kRepulseSeconds = 7;
constexpr int32_t kBangSeconds = 4;
constexpr int32_t kBridgeBuildSeconds = 17;
constexpr int32_t kSecondTrackBuildSeconds = 18;
constexpr int32_t kTunnelBuildSeconds = 21;
constexpr int32_t kArrivalSeconds = 41;
}  // namespace tutorial_level4

namespace tutorial_level5 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kGate = 40;
constexpr int32_t kObstacles = 14;
constexpr int32_t kFirstKamikaze = 2;
constexpr int32_t kSecondKamikaze = 3;
constexpr int32_t kThirdKamikaze = 4;
constexpr int32_t kFourthKamikaze = 5;
constexpr int32_t kFirstWreck = 14;
constexpr int32_t kSecondWreck = 20;
constexpr int32_t kThirdWreck = 26;
constexpr int32_t kMassiveObstacle = 45;
constexpr int32_t kFirstPoint = 1;
constexpr int32_t kSecondPoint = 17;
constexpr int32_t kThirdPoint = 31;
constexpr int32_t kFourthPoint = 1;
constexpr int32_t kFifthPoint = 17;
constexpr int32_t kSixthPoint = 31;
constexpr int32_t kSeventhPoint = 35;
constexpr int32_t kFirstWreckSeconds = 11;
constexpr int32_t kSecondWreckSeconds = 11;
constexpr int32_t kThirdWreckSeconds = 5;
constexpr int32_t kMassiveSeconds = 14;
constexpr int32_t kArrivalSeconds = 21;
}  // namespace tutorial_level5

namespace tutorial_level6 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kFirstTeleport = 12;
constexpr int32_t kSecondTeleport = 26;
constexpr int32_t kThirdTeleport = 40;
constexpr int32_t kFirstActivator = 2;
constexpr int32_t kSecondActivator = 3;
constexpr int32_t kThirdActivator = 4;
constexpr int32_t kFirstPoint = 7;
constexpr int32_t kSecondPoint = 21;
constexpr int32_t kThirdPoint = 35;
constexpr int32_t kFourthPoint = 7;
constexpr int32_t kFifthPoint = 21;
constexpr int32_t kSixthPoint = 35;
constexpr int32_t kActivationSeconds = 17;
constexpr int32_t kArrivalSeconds = 17;
}  // namespace tutorial_level6
