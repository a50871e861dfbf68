// The cube that chases the player: a blind, constant advance along -z and a spin about its own
// vertical axis. Its reported position (the position rule) circles its centre as it spins.
#pragma once

#include "scene/GameObject.h"

class Ship : public GameObject {
public:
    Ship(Shader* shader, std::string name, std::string modelPath);
    ~Ship() override;

    void update(double deltaTime) override;
};
