#include "import/model_file.h"

#include "app/resources.h"
#include "import/assimp_reader.h"
#include "import/model_format.h"
#include "model/model.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// The start and the size of an open file; false with `reason` set when it cannot be read.
bool readHead(std::FILE* file, std::string& head, uint64_t& size, std::string& reason) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    size = uint64_t(info.st_size);
    head.resize(kFormatHeadBytes);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    if (std::ferror(file)) {
        reason = std::string("read error (") + std::strerror(errno ? errno : EIO) + ")";
        return false;
    }
    return true;
}

// The format to read the file as; false with `reason` set when it is of none. `format`
// null means one that assimp tells by itself.
bool chooseFormat(const std::string& path, const std::string& head, uint64_t size,
                  const ModelFormat*& format, std::string& reason) {
    format = formatOfContent(head, size);
    if (format) return true;
    format = formatOfExtension(path);
    if (format == &objFormat() && !looksLikeObjText(head)) {
        reason = "not a model file (it is named as OBJ, but it does not start as OBJ text)";
        return false;
    }
    if (format || assimpReadsExtension(path)) return true;
    if (looksLikeObjText(head)) {
        format = &objFormat();
        return true;
    }
    reason = "not a model file (neither its content nor its name tells a format read here)";
    return false;
}

} // namespace

Model* readModelFile(const std::string& path, const ModelFormat*& format, std::string& reason) {
    // The path is the user's, taken as written: a backslash is part of a name. The file
    // is opened here, so that why it cannot be is the reason given; the OBJ reader reads
    // it from there.
    std::FILE* file = openRegularFile(path);
    if (!file) {
        const int error = errno;
        reason = openFailureReason(path, error);
        return nullptr;
    }
    std::string head;
    uint64_t size = 0;
    if (!readHead(file, head, size, reason) || !chooseFormat(path, head, size, format, reason) ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        if (reason.empty()) reason = std::strerror(errno);
        std::fclose(file);
        return nullptr;
    }

    // The readers put the folder, with its separator, before the file name.
    const std::filesystem::path written(path);
    std::string folder = written.has_parent_path() ? written.parent_path().string() : ".";
    if (folder.back() != '/') folder += '/';
    const std::string name = written.filename().string();
    auto model = std::make_unique<Model>(1.0f, Vec3());
    model->directory = folder;
    model->namesAnyFile = true;
    model->recentre = true;
    model->mergeGroups = true;
    if (format == &objFormat()) {
        std::printf("Loading OBJ file:'%s'.\n", (folder + name).c_str());
        model->readObj(file, folder + name, name);
        model->dropReadTables();
        return model.release();
    }
    // assimp opens the file itself, and the files it names.
    std::fclose(file);
    if (!readThroughAssimp(path, format, *model, reason)) return nullptr;
    return model.release();
}
