#pragma once

// Ends mkscenes with exit status 1 after one line "mkscenes: <message>" on standard
// error. The stamp is written only after a complete run and the staged scenes are moved
// into place only then, so a failed run leaves no scene directory that looks finished.
// While a scene is built its folder comes first: "mkscenes: DEMO\L35: <message>".
[[noreturn]] void Fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The scene being built, or null between scenes.
void SetFailScene(const char *folder);
