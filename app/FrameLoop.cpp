// The loop is not paced by a timer of its own; the frame rate follows the buffer swap. A tool's
// hooks (FrameHooks) run after event polling and after the swap. The window is cleared by the
// render path, on the paths that do not cover it whole (nothing draws into it before).
#include "app/FrameLoop.h"

#include "app/FrameHooks.h"
#include "app/RenderPaths.h"
#include "core/AppSettings.h"
#include "game/Controls.h"
#include "game/FrameStep.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

FrameHooks gFrameHooks;

void runFrameLoop(GLFWwindow* window) {
    while (gGameStatus.running && !glfwWindowShouldClose(window)) {
        advanceFrameTimer(gFrameTimer, glfwGetTime());
        glfwPollEvents();
        if (gFrameHooks.afterEvents) gFrameHooks.afterEvents(gFrameTimer.deltaTime);
        processInput(gFrameHooks.controls ? *gFrameHooks.controls : windowControlsIO());
        updateScene(gFrameTimer.deltaTime);
        if (gRenderToggles.blendingEnabled) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        renderFrame();
        checkGameOver();
        glfwSwapBuffers(window);
        reportGlError(glGetError(), std::cout, std::cerr);
        if (gFrameHooks.afterFrame) gFrameHooks.afterFrame();
    }
}
