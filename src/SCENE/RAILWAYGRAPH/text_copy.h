#pragma once

// An owned copy of a text, freed with free(); a missing text or exhausted memory is
// an assertion failure.
char *CopyText(const char *text);
