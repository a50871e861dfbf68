// A handle the player swings from. Its shader follows its state: default, targeted (inside the
// aim box), held (gripped); the last setter called decides. A handle is lit while it is drawn in
// the targeted shader; its lit order says which of several lit handles lit up last.
#pragma once

#include "scene/GameObject.h"

class GripPoint : public GameObject {
public:
    GripPoint(Shader* shader, Shader* targetedShader, Shader* heldShader, std::string name,
              std::string modelPath);
    ~GripPoint() override;

    void setTargeted(bool targeted);
    void setHeld(bool held);
    bool isTargeted() const;
    bool isHeld() const;
    bool isLit() const;
    unsigned long litOrder() const;
    void setLitOrder(unsigned long order);

private:
    Shader* targetedShader_;
    Shader* heldShader_;
    Shader* defaultShader_;
    bool targeted_ = false;
    bool held_ = false;
    bool lit_ = false;
    unsigned long litOrder_ = 0;
};
