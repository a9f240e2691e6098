#pragma once

// The circle constant in the float precision the editor's angles are worked in.
constexpr float kPi = 3.14159265358979f;
