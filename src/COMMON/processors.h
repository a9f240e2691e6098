#pragma once

// The processors this process may run on: those of its affinity mask (what taskset or a
// container's CPU set leaves it), not every processor of the machine, so that work split
// over threads does not start more of them than can run at once. At least 1.
int UsableProcessors();
