/*
 * Downloads a model in rounds. The first round brings the OBJ file; when the last pending download
 * has reported, the model is read to find which files it still lacks, and those form the next
 * round. Once a reading leads to no new request, the callback gets the local path. The state is
 * held in file-level variables, so they serve one model at a time.
 */
#include "web/remote_model.h"

#include "app/resources.h"
#include "model/model.h"
#include "view/own_model.h"

#include <emscripten.h>

#include <cstdio>
#include <set>
#include <vector>

const char* const kFetchedModelFolder = "/model/";

namespace {

std::string modelUrl;
std::string localObj;
void (*whenDone)(const std::string& path) = nullptr;
// Every path asked for, so that one that cannot be fetched is asked for once only.
std::set<std::string> requested;
std::vector<std::string> missing;
// Downloads started but not yet reported; failed ones report too, so they cannot hold up a round.
int pending = 0;

void noteMissing(const std::string& path) {
    missing.push_back(path);
}

// clang-format off
EM_JS(void, fetchInto, (const char* url, const char* base, const char* path), {
    const address = new URL(UTF8ToString(url), new URL(UTF8ToString(base), document.baseURI));
    const file = UTF8ToString(path);
    fetch(address)
        .then((response) => {
            if (!response.ok) throw new Error("HTTP " + response.status);
            return response.arrayBuffer();
        })
        .then((bytes) => {
            FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
            FS.writeFile(file, new Uint8Array(bytes));
            _quorvelFetched(1);
        })
        .catch((error) => {
            console.warn("quorvel: cannot fetch " + address + ": " + error.message);
            _quorvelFetched(0);
        });
});

EM_JS(void, setQuiet, (int quiet), { Module.quorvelQuiet = quiet != 0; });
// clang-format on

// Fetches `path` (of the fetched model's folder) from beside the model's address.
void request(const std::string& path) {
    // This ends the rounds: a file that failed is still missing at the next reading and would
    // otherwise be requested again and again.
    if (!requested.insert(path).second) return;
    // Leaves the part to resolve against the model's address: "/model/tex/a.png" becomes
    // "tex/a.png".
    const std::string relative = path.substr(std::string(kFetchedModelFolder).size());
    ++pending;
    fetchInto(relative.c_str(), modelUrl.c_str(), path.c_str());
}

bool exists(const std::string& path) {
    std::FILE* file = openRegularFile(path);
    if (file) std::fclose(file);
    return file != nullptr;
}

// Reads the model as the program will, quietly, and fetches what it found missing:
// the libraries first, then, once they are there, the images they name.
void discover() {
    missing.clear();
    missingFileObserver = noteMissing;
    // Flushed before each switch of the quiet flag, so that earlier text is not caught by it and
    // this reading's text does not come out after it.
    std::fflush(stdout);
    setQuiet(1);
    std::string reason;
    Model* model = readOwnModel(localObj, reason);
    std::fflush(stdout);
    setQuiet(0);
    missingFileObserver = nullptr;

    // Reading only records the images without opening them, so their paths are added from the
    // materials below.
    std::vector<std::string> wanted = missing;
    if (model) {
        for (const auto& entry : model->materials)
            if (!entry.second->textureFile.empty())
                wanted.push_back(nativePath(model->readDirectory() + entry.second->textureFile));
        delete model;
    }
    for (const std::string& path : wanted)
        if (path.rfind(kFetchedModelFolder, 0) == 0 && !exists(path)) request(path);
    // A request raises the count at once, so zero here means that nothing new was asked for.
    if (pending == 0) whenDone(localObj);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quorvelFetched(int) {
    if (--pending == 0) discover();
}

void fetchModel(const std::string& url, void (*done)(const std::string& path)) {
    modelUrl = url;
    whenDone = done;
    // "models/house.obj?v=2" loses its query here and its folder on the next line, leaving
    // "house.obj".
    std::string name = url.substr(0, url.find_first_of("?#"));
    name = name.substr(name.rfind('/') + 1);
    if (name.empty()) name = "model.obj";
    localObj = kFetchedModelFolder + name;
    ++pending;
    // Recorded by hand, as this download bypasses request(); if it fails, discover() will not ask
    // for it again.
    requested.insert(localObj);
    fetchInto(url.c_str(), "", localObj.c_str());
}
