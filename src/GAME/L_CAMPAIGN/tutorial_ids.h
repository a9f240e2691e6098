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
constexpr int32_t kGate = 19;
constexpr int32_t kPoint = 7;
constexpr int32_t kFirstArrivalSeconds = 10;
constexpr int32_t kGateWatchSeconds = 4;
constexpr int32_t kSecondArrivalSeconds = 12;
}  // namespace tutorial_level2

namespace tutorial_level3 {
constexpr int32_t kBridgeLifetime1 = 11;
constexpr int32_t kBridgeLifetime2 = 12;
constexpr int32_t kFirstWagonTrain = 1;
constexpr int32_t kSecondWagonTrain = 2;
constexpr int32_t kThirdWagonTrain = 3;
constexpr int32_t kFirstPoint = 5;
constexpr int32_t kSecondPoint = 6;
constexpr int32_t kThirdPoint = 7;
constexpr int32_t kFirstArrivalSeconds = 10;
constexpr int32_t kBridgeFadeSeconds = 5;
constexpr int32_t kSecondArrivalSeconds = 10;
constexpr int32_t kThirdArrivalSeconds = 10;
}  // namespace tutorial_level3

namespace tutorial_level4 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kGate = 19;
constexpr int32_t kFirstServiceTrain = 2;   // the first builder
constexpr int32_t kSecondServiceTrain = 3;  // bounced back, then wrecked on the obstacles
constexpr int32_t kThirdServiceTrain = 4;   // repulsed by the wagon train
constexpr int32_t kBridgeBuilder = 5;
constexpr int32_t kTrackBuilder = 6;
constexpr int32_t kTunnelBuilder = 7;
constexpr int32_t kBuiltTrack = 20;
constexpr int32_t kBouncePoint = 21;
constexpr int32_t kObstacles = 22;
constexpr int32_t kCrashPiece = 23;
constexpr int32_t kCyclePoint = 8;   // switched twice in a row
constexpr int32_t kTrackPoint = 9;
constexpr int32_t kTunnelPoint = 10;
constexpr int32_t kFinalPoint = 11;
constexpr int32_t kBuiltBridge = 24;
constexpr int32_t kSecondBuiltTrack = 25;
constexpr int32_t kBuiltTunnel = 26;
constexpr int32_t kTrackBuildSeconds = 5;
constexpr int32_t kBounceSeconds = 5;
constexpr int32_t kObstacleSeconds = 4;
constexpr int32_t kRepulseSeconds = 6;
constexpr int32_t kBangSeconds = 4;
constexpr int32_t kBridgeBuildSeconds = 6;
constexpr int32_t kSecondTrackBuildSeconds = 6;
constexpr int32_t kTunnelBuildSeconds = 6;
constexpr int32_t kArrivalSeconds = 12;
}  // namespace tutorial_level4

namespace tutorial_level5 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kGate = 19;
constexpr int32_t kObstacles = 20;
constexpr int32_t kFirstKamikaze = 2;
constexpr int32_t kSecondKamikaze = 3;
constexpr int32_t kThirdKamikaze = 4;
constexpr int32_t kFourthKamikaze = 5;
constexpr int32_t kFirstWreck = 21;
constexpr int32_t kSecondWreck = 22;
constexpr int32_t kThirdWreck = 23;
constexpr int32_t kMassiveObstacle = 24;
constexpr int32_t kFirstPoint = 6;
constexpr int32_t kSecondPoint = 7;
constexpr int32_t kThirdPoint = 8;
constexpr int32_t kFourthPoint = 9;
constexpr int32_t kFifthPoint = 10;
constexpr int32_t kSixthPoint = 11;
constexpr int32_t kSeventhPoint = 12;
constexpr int32_t kFirstWreckSeconds = 5;
constexpr int32_t kSecondWreckSeconds = 5;
constexpr int32_t kThirdWreckSeconds = 5;
constexpr int32_t kMassiveSeconds = 5;
constexpr int32_t kArrivalSeconds = 12;
}  // namespace tutorial_level5

namespace tutorial_level6 {
constexpr int32_t kWagonTrain = 1;
constexpr int32_t kFirstTeleport = 20;
constexpr int32_t kSecondTeleport = 21;
constexpr int32_t kThirdTeleport = 22;
constexpr int32_t kFirstActivator = 2;
constexpr int32_t kSecondActivator = 3;
constexpr int32_t kThirdActivator = 4;
constexpr int32_t kFirstPoint = 5;
constexpr int32_t kSecondPoint = 6;
constexpr int32_t kThirdPoint = 7;
constexpr int32_t kFourthPoint = 8;
constexpr int32_t kFifthPoint = 9;
constexpr int32_t kSixthPoint = 10;
constexpr int32_t kActivationSeconds = 6;
constexpr int32_t kArrivalSeconds = 12;
}  // namespace tutorial_level6
