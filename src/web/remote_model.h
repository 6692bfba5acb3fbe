#pragma once

#include <string>

// Where the page keeps a model fetched from an address, in its file system; the files the
// model names are fetched from beside the address into the same folder, as a model of
// one's own on the desktop reads them from beside its OBJ file.
extern const char* const kFetchedModelFolder;

// Fetches the OBJ file at `url` (relative to the page or absolute, as fetch() takes it),
// then the MTL libraries it names and the images those name, found by reading them with
// the program's own readers, and calls `done` with the local path of the OBJ file. A file
// that cannot be fetched is said so on the console and left missing, for the program to
// report as it reports a missing file.
void fetchModel(const std::string& url, void (*done)(const std::string& path));
