#pragma once

class IRailwayMeshes;

// The railway's mesh services over the render device's mesh server, which is asked of
// g_RendDevice at every call: without a device the answers are empty (zero boxes, no
// hits). One program-wide object; the scene installs it (SetRailwayMeshes).
IRailwayMeshes *SceneRailwayMeshes();
