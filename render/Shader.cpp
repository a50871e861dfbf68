// Builds a GL program from a vertex and a fragment source file. Every failure prints its fixed
// message (and the driver's info log) on standard output and ends the process through pauseAndExit;
// the vertex stage is built first, so a bad vertex file stops before the fragment file is opened.
#include "render/Shader.h"

#include <GL/glew.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Platform.h"
#include "render/GlProfile.h"

namespace {

// Prints an info log as the driver returns it; an empty log prints an empty line and is never
// fetched into a zero-length buffer.
void printInfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        std::cout << std::endl;
        return;
    }
    std::vector<char> log(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    log.back() = '\0';
    std::cout << log.data() << std::endl;
}

}  // namespace

Shader::Shader(const std::string& vertexPath, const std::string& fragmentPath,
               DirectionalLight* shaderLight, Camera* shaderCamera, const std::string& shaderName)
    : name(shaderName) {
    vertexShader = compileStage(vertexPath, GL_VERTEX_SHADER);
    fragmentShader = compileStage(fragmentPath, GL_FRAGMENT_SHADER);
    program = linkProgram();
    light = shaderLight;
    camera = shaderCamera;
}

Shader::Shader(const std::string& shaderName) : name(shaderName) {}

Shader::~Shader() {
    if (program != 0) {
        glDeleteProgram(program);
    }
}

unsigned int Shader::compileStage(const std::string& path, unsigned int stageType) {
    std::ifstream file(path);
    std::error_code ignored;
    // A directory opens as a stream on some systems but cannot be read.
    if (!file.good() || std::filesystem::is_directory(path, ignored)) {
        std::cout << "failed to open shader file: " << path << std::endl;
        pauseAndExit();
    }
    const std::string source = shaderSourceForContext(
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    file.close();

    const GLuint shader = glCreateShader(stageType);
    if (shader == 0) {
        std::cout << "failed to create shader: glCreateShader(shaderType) " << std::endl;
        pauseAndExit();
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE && glIsShader(shader) == GL_TRUE) {
        return shader;
    }
    std::cout << "Failed to compile shader" << std::endl;
    printInfoLog(shader, false);
    pauseAndExit();
}

unsigned int Shader::linkProgram() {
    const GLuint linked = glCreateProgram();
    if (linked == 0) {
        std::cout << "failed to create shader program: glCreateProgram()" << std::endl;
        pauseAndExit();
    }
    glAttachShader(linked, vertexShader);
    glAttachShader(linked, fragmentShader);
    glLinkProgram(linked);

    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return linked;
    }
    std::cout << "failed to link shader program: \n";
    printInfoLog(linked, true);
    pauseAndExit();
}
