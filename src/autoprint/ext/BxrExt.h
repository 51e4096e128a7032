#pragma once
// The extension library: printing of decision-cube grids, on top of libBxr.

#include <QString>

// The version of the extension library; a host checks it against the main library's.
QString BxrExtVersion();
