#pragma once
// The library's version, for hosts that check what they run against.

#include <QString>

// "0.1.0": the version of libBxr.so.
QString BxrVersion();
