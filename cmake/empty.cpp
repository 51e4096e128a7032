// The shared library is assembled from the static modules.
