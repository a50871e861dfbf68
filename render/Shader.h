// A linked GL program built from a vertex and a fragment source file, with the sun light and
// the camera that the material draw uploads. Any build failure prints its message and ends the
// process with -1 after a key press; a constructed Shader always holds a linked program.
#pragma once

#include <string>

struct Camera;
struct DirectionalLight;

class Shader {
public:
    Shader(const std::string& vertexPath, const std::string& fragmentPath,
           DirectionalLight* shaderLight, Camera* shaderCamera, const std::string& shaderName);
    // A program-less stand-in for logic that only passes shaders around (tests, tools).
    explicit Shader(const std::string& shaderName);
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    std::string name;
    DirectionalLight* light = nullptr;
    Camera* camera = nullptr;
    unsigned int program = 0;
    unsigned int vertexShader = 0;
    unsigned int fragmentShader = 0;

protected:
    unsigned int compileStage(const std::string& path, unsigned int stageType);
    unsigned int linkProgram();
};
