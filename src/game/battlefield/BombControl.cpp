#include "game/battlefield/BombControl.h"
#include "game/battlefield/BombBehaviour.h"
#include "platform/scene/Scene.h"

void BombControl::Contact() {
    // Several contacts can arrive in one step; the bomb explodes once.
    if (sceneObject().destroyRequested()) return;
    if (bomb_Behaviour) bomb_Behaviour->BombExplosion(transform().position());
    scene().Destroy(sceneObject());
}
