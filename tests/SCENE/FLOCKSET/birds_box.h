#pragma once

// The box the birds fly in, high above the landscape.
inline const float kBoxMin[3] = {-7680.0f, 3900.0f, -7680.0f};
inline const float kBoxMax[3] = {7680.0f, 4000.0f, 7680.0f};
