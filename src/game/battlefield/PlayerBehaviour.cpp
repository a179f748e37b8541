#include "game/battlefield/PlayerBehaviour.h"
#include "game/GameLayers.h"
#include "game/battlefield/AttackStat.h"
#include "game/battlefield/EnemyBehaviour.h"
#include "game/cards/CardsHandler.h"
#include "platform/core/FloatChars.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerDispatch.h"
#include <charconv>

void PlayerBehaviour::Start() {
    if (!attackStat) attackStat = AttackStatMagnitude;
    if (!cam) cam = platform::Camera::main();
}

void PlayerBehaviour::LogEquippedCards() {
    Keldo::Cards::CardsHandler* handler = Keldo::Cards::CardsHandler::GetInstance();
    if (!handler) return;
    for (const Keldo::Cards::Card* card : handler->GetEquippedCards()) {
        if (!card) continue;
        char damage[32];
        auto end = platform::ToChars(damage, damage + sizeof damage, card->Damage()).ptr;
        platform::Log::Info("Equipped card " + card->Name() + ": damage " + std::string(damage, end));
    }
}

float PlayerBehaviour::TapDamage() const {
    // Falls back by itself, so it also works before Start has run. A base of 10 and a stat of 1.5
    // give 15.
    return baseDamage * (attackStat ? attackStat() : AttackStatMagnitude());
}

// The target sits on the "Enemy" layer, the enemy side's.
void PlayerBehaviour::Update() {
    // The slots are filled at the collection's own start, which may come after this one's in the same
    // frame: the first update follows every start of its frame.
    if (!cardsLogged_) {
        cardsLogged_ = true;
        LogEquippedCards();
    }
    platform::Input& in = platform::Input::Current();
    if (!in.GetMouseButtonDown(0) || !cam) return;
    // A press on the interface (a shop panel's card, a button) is not a tap on the target behind it.
    if (platform::PointerDispatch::IsPressOnUi()) return;
    platform::RaycastHit hit;
    platform::Ray ray = cam->ScreenPointToRay(in.mousePosition());
    if (!platform::Physics::Of(*this).Raycast(ray, hit, kReach, GameLayers::MaskOfSide(false))) return;
    if (!hit.collider) return;
    if (auto* enemy = hit.collider->sceneObject().GetComponentInParent<EnemyBehaviour>())
        enemy->TakeDamage(TapDamage());
}
