// Where the application root joins the scene.
#include "engine/core/Object.h"

void AttachGame(engine::GameObject* /*uiRoot*/) {}
