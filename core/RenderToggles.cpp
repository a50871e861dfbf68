// The one set of display switches of the process, in the state a new game starts with.
#include "core/RenderToggles.h"

RenderToggles gRenderToggles;
