/*
 * Runs a tower from its starting health to its collapse. TakeDamage lowers currentHealth,
 * refreshes the bar and starts the hit effects, and below zero it goes through LevelEnd to the
 * timed explosions and the level result. Start has to come first, since it sets the health and
 * finds gameUI, without which LevelEnd does nothing. Presses take a separate path: SetTargetTower
 * starts the hold slider and MouseUpEvent releases it through the same ClickRoutine handle.
 */
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/HoldSlider.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/level/InGameUI.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/Scene.h"

using platform::Vector3;

namespace {
// Uniform integer with both ends included.
int Inclusive(int lo, int hi) {
    return platform::Random::Current().Range(lo, hi + 1);
}
} // namespace

void TowerBehaviour::Start() {
    gameUI = scene().FindObjectOfType<InGameUI>();
    level = scene().buildIndex();
    HealthCalculate();
}

void TowerBehaviour::HealthCalculate() {
    // levelHealth wins when it is set; otherwise scene 3, for example, gives 300 + 200 * 3 = 900.
    totalHealth = currentHealth = levelHealth.value_or(HealthFor(level));
}

void TowerBehaviour::SliderCalculate() {
    // A total of 0 would divide by zero. The casts keep the fraction, so 150 of 300 gives 0.5 and
    // not 0.
    if (healthSlider && totalHealth != 0)
        healthSlider->SetValue(static_cast<float>(currentHealth) / static_cast<float>(totalHealth));
}

void TowerBehaviour::TakeDamage(int damage) {
    currentHealth -= damage;
    if (currentHealth != totalHealth && currentHealth > 0 && towerCanvas) towerCanvas->SetActive(true);
    if (currentHealth < 0) {
        if (towerCanvas) towerCanvas->SetActive(false);
        currentHealth = 0;
        LevelEnd();
    }
    SliderCalculate();
    // The flash of an earlier hit is stopped first, or its pending restore would put the normal
    // material back during this one.
    StopRoutine(EffectRoutine);
    EffectRoutine = StartRoutine(HitEffect());
    Vector3 at = GetParticleAttackPose();
    if (decalParticle) platform::EffectPool::Of(scene()).Spawn(decalParticle, at, decalParticle.rotation());
    if (dirtParticle) platform::EffectPool::Of(scene()).Spawn(dirtParticle, at, dirtParticle.rotation());
}

platform::Routine TowerBehaviour::HitEffect() {
    if (towerMesh && towerMats.size() > 1) towerMesh->SetSharedMaterial(towerMats[1]);
    co_await platform::WaitForSeconds{0.01f};
    if (towerMesh && !towerMats.empty()) towerMesh->SetSharedMaterial(towerMats[0]);
}

Vector3 TowerBehaviour::GetParticleAttackPose() const {
    Vector3 p = transform().position();
    int a = Inclusive(-12, 12), b = Inclusive(0, 49);
    // The integers are tenths: a shifts x by up to 1.2 either way, and b raises y by 0 to 4.9.
    return {p.x + static_cast<float>(a) / 10, p.y + static_cast<float>(b) / 10, p.z - 2};
}

Vector3 TowerBehaviour::GetParticleExplosionPose() const {
    Vector3 p = transform().position();
    int a = Inclusive(-30, 29), b = Inclusive(30, 49), c = Inclusive(15, 21);
    return {p.x + static_cast<float>(a) / 10, p.y + static_cast<float>(b) / 10,
            p.z - static_cast<float>(c) / 10};
}

void TowerBehaviour::LevelEnd() {
    // Later hits can come here again, because TakeDamage resets health to 0 and the next hit takes
    // it below once more. Once levelFinished is set, they change nothing.
    if (!gameUI || gameUI->levelFinished) return;
    fallen_ = true;
    AudioManager::PlayCue(AudioNames::towerFall);
    StartRoutine(FinishExplosionEffect());
    // A fallen tower with side set fails the level, the other completes it; TowerPieceExplosion
    // passes the matching !side to GameEnd.
    if (side)
        StartRoutine(gameUI->LevelFail());
    else
        StartRoutine(gameUI->LevelComplete());
}

platform::Routine TowerBehaviour::FinishExplosionEffect() {
    TowerFinisherBombs(false);
    co_await platform::WaitForSeconds{0.5f};
    TowerFinisherBombs(false);
    co_await platform::WaitForSeconds{0.5f};
    TowerFinisherBombs(true);
}

void TowerBehaviour::TowerFinisherBombs(bool LastBomb) {
    Vector3 at = GetParticleExplosionPose();
    if (LastBomb) TowerPieceExplosion(at);
    if (explosionParticle)
        platform::EffectPool::Of(scene()).Spawn(explosionParticle, at, explosionParticle.rotation());
    if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(3, 0.5f);
}

void TowerBehaviour::TowerPieceExplosion(Vector3 BombPose) {
    if (gameUI) gameUI->GameEnd(!side);
    if (towerSoldier) towerSoldier->Dead();
    if (Tent) Tent->SetActive(false);
    if (towerPieces) towerPieces->SetActive(true);
    if (towerMesh) towerMesh->SetEnabled(false);
    // Without pieces the end is still reported and the mesh hidden; just the debris steps are
    // skipped.
    if (!towerPieces) return;
    platform::Transform& pieces = towerPieces->transform();
    for (int i = 0; i < pieces.childCount(); ++i)
        pieces.GetChild(i).SetLocalScale(Vector3::one() * 0.45f);
    for (int i = 0; i < pieces.childCount() && i < 20; ++i)
        if (auto* rb = pieces.GetChild(i).sceneObject().GetComponent<platform::Rigidbody>())
            rb->AddExplosionForce(5, BombPose, 5, 0, platform::ForceMode::Impulse);
}

// ---- The hold slider while the tower is the trenches' target ----

void TowerBehaviour::SetTargetTower() {
    // Until the level has started, a press just hides the canvas. Afterwards it fills the slider,
    // provided SelectTower has set activeFlag.
    if (!gameUI || !gameUI->levelStarted) {
        if (trenchesCanvas) trenchesCanvas->SetActive(false);
        return;
    }
    if (activeFlag) EnumeratorStartController(SliderLoad());
}

void TowerBehaviour::MouseUpEvent() {
    HoldSlider::Release(*this, ClickRoutine, trenchesCanvas);
}

void TowerBehaviour::EnumeratorStartController(platform::Routine routine) {
    HoldSlider::Start(*this, ClickRoutine, std::move(routine));
}

platform::Routine TowerBehaviour::SliderLoad() {
    return HoldSlider::Fill(trenchesCanvas, FlagSlider);
}

void TowerBehaviour::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(currentHealth);
    hash.Add(totalHealth);
    hash.Add(fallen_);
    hash.Add(activeFlag);
}
