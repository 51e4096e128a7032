#pragma once
// What the library's headers share: the mark of the declarations its shared libraries export.
// The libraries are built with hidden visibility, so only what carries BXR_EXPORT is seen (and
// can be replaced) from outside; everything else binds inside the library.

#define BXR_EXPORT __attribute__((visibility("default")))
