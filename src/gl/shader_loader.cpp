#include "gl/shader_loader.h"

#include "app/resources.h"
#include "gl/gl_extensions.h"
#include "gl/glsl_es.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

bool readShaderSource(const std::string& path, std::string& source, int* openError) {
    std::FILE* file = openResource(path);
    if (!file) {
        if (openError) *openError = errno;
        return false;
    }
    source.clear();
    std::string line;
    bool inLine = false;
    int64_t lines = 0;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            // Files written on Windows keep their carriage returns in a POSIX text
            // read; drop them as the text mode there would.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            source += line;
            source += '\n';
            line.clear();
            inLine = false;
            ++lines;
        } else {
            line += static_cast<char>(c);
            inLine = true;
        }
    }
    // Half a shader would only fail to compile, and end the program: a file that cannot
    // be read to its end counts as one that cannot be opened.
    if (std::ferror(file)) {
        reportReadError(path, lines + 1, errno ? errno : EIO);
        std::fclose(file);
        return false;
    }
    if (inLine) {
        if (line.back() == '\r') line.pop_back();
        source += line;
        source += '\n';
    }
    std::fclose(file);
    return true;
}

std::string withPrelude(const std::string& source, const std::string& prelude) {
    if (prelude.empty()) return source;
    size_t at = 0;
    int version = 110;
    if (source.compare(0, 8, "#version") == 0) {
        at = source.find('\n');
        at = at == std::string::npos ? source.size() : at + 1;
        version = std::atoi(source.c_str() + 8);
    }
    // Before version 330 a #line names the line before the next one.
    const int lineAfter = at == 0 ? 1 : 2;
    const std::string line = "#line " + std::to_string(version < 330 ? lineAfter - 1 : lineAfter);
    std::string head = source.substr(0, at);
    if (!head.empty() && head.back() != '\n') head += '\n';
    return head + prelude + line + "\n" + source.substr(at);
}

uint32_t loadShader(const std::string& fileName, uint32_t type, const std::string& prelude) {
    const std::string path = resourceDirectory + fileName;
    std::printf("Loading Shader file:'%s'.\n", path.c_str());
    std::string source;
    int openError = 0;
    if (!readShaderSource(path, source, &openError)) {
        std::printf("Could not load Shader file:'%s'\n", path.c_str());
        if (openError) reportOpenFailure(path, openError);
        return 0;
    }

    source = withPrelude(source, prelude);

    GLhandleARB shader = glCreateShaderObjectARB(type);
    if (shader == 0) {
        std::printf("Failed creating vertex shader object from file: %s.", fileName.c_str());
        // Nothing to compile into: the caller links without this stage, which fails
        // and leaves the frame without its post-process.
        return 0;
    }
#ifdef __EMSCRIPTEN__
    source = toGlslEs100(source);
#endif
    const GLcharARB* text = source.c_str();
    glShaderSourceARB(shader, 1, &text, nullptr);
    glCompileShaderARB(shader);

    GLint compiled = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled) return shader;

    std::printf("Vertex shader '%s' failed compilation.\n", fileName.c_str());
    if (printInfoLog(shader)) std::printf("Shader Log contained more information!\n");
    std::fflush(stdout);
    std::exit(1);
}

uint32_t linkProgram(uint32_t vertexShader, uint32_t fragmentShader, bool& linked) {
    GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertexShader);
    glAttachObjectARB(program, fragmentShader);
    glLinkProgramARB(program);
    GLint status = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &status);
    linked = status != 0;
    return program;
}

bool printInfoLog(uint32_t object) {
    GLint logLength = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
    // One byte more than asked for keeps the text terminated whatever the driver does.
    std::vector<GLcharARB> log(static_cast<size_t>(logLength > 0 ? logLength : 0) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, logLength, &written, log.data());
    std::printf("%s\n", log.data());
    return written > logLength;
}
