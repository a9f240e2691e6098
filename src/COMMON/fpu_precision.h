#pragma once

// The precision stack that brackets precision-sensitive arithmetic (the box builder).
// Our float and double arithmetic does not run on the x87 unit, so no control word is
// ever loaded: the stack keeps its nesting discipline, which catches unbalanced
// callers. Main thread only.

// Saves the current precision; a 33rd nested push is an assertion failure.
void PushFPUPrecision();

// Restores the precision saved last; a pop with nothing saved is an assertion failure.
void PopFPUPrecision();

// Selects single precision for the code up to the matching pop (nothing to do here).
void SetFPUPrecisionBits();
