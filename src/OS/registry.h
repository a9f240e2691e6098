#pragma once

#include <string>

// Binary values by name, kept for the user between runs (the configuration record, the
// level progress of each profile). The configuration program writes the same values.
// Value names ignore ASCII case.

// Stores the value whole or not at all: 1, or 0 with the old value intact (no name, no
// folder, a failed write).
int SaveRegistryInfo(const char *name, const void *data, int size);
// Why the last SaveRegistryInfo of this thread failed, in one line a user understands:
// the file or folder that could not be written and why.
std::string RegistrySaveFailure();

// size is in/out: the buffer's capacity on entry, the bytes read on success. 1 on
// success; 0 when the value is missing, larger than the capacity or unreadable, with
// nothing written to the buffer. size must not be null.
int LoadRegistryInfo(const char *name, void *buffer, int *size);
// Fills the object only from a value of exactly its size: 1. Otherwise the object stays
// untouched, and a value that is stored but of another size (or cannot be read) is
// kept aside first, so that the record written in its place later loses nothing: 0
// when nothing is stored under the name now, -1 when the value could not be kept aside
// and stays there, never to be written over.
int LoadRegistryExactly(const char *name, void *object, int size);

// Moves a stored value the program cannot use out of the way, to the value's file name
// with ".unusable" (then ".unusable-2" to ".unusable-99") before ".bin" in the same
// folder, where the player can copy it back; no value is ever read from such a name.
// One line in the log says where it went. 1 when moved; 0 when nothing is stored under
// the name; -1 when every such name is taken or the move fails: the value then stays
// where it is, and the caller must not write the name (the log line says so too).
int KeepAsideRegistryValue(const char *name);

// The file a value is kept in: the name with ASCII letters in lower case and every byte
// outside [a-z0-9_-] as %XX, then ".bin". A name that encodes to more than 200 bytes
// keeps its first 160 (whole %XX groups), then "~" and the hex MD4 digest of the folded
// name. Empty for an empty name.
std::string RegistryFileName(const char *name);
